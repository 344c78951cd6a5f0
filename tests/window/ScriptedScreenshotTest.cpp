// Scripted games in a window (SDL's offscreen driver), photographed by the script's own
// screenshot lines: a line dragged past what the player can pay (red dotted, crossed
// price), one that can be paid (white dotted, white price), and a network a few seconds
// after several connections. The PNGs stay in the test's working folder
// (drag-unaffordable[-moving].png, drag-affordable[-moving].png, network-flowing.png) and are copied to
// /work/shots/ for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/GraphicsDevice.h"
#include "scenario/SavedGame.h"
#include "support/KeptShots.h"

using namespace Velmora;
using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

// Centre the head and zoom in on it, so its nodes are a finger's size apart.
constexpr const char* kLookAtHead =
    "at 3 drag screen 30 520 screen 30 130 over 0.5\n"
    "at 4 wheel 5\n";

// From node 4 the finger reaches node 1 at 5.5, creeps across it as a finger does until
// 6.5, then rests there until 7.5. Node 1 is at (-0.412, 6.675) in the world.
constexpr const char* kDragCreepAndRest =
    "at 4.5 drag node Head 4 node Head 1 point -0.4 6.675 point -0.4 6.675 over 3\n";

struct Pixels {
  int changed = 0;
  int red = 0;    // strongly red: the unaffordable line and its cross
  int white = 0;  // near white: the affordable line and its price
};

// What the drag added to the picture: the pixels of `after` that differ from `before`,
// sorted by colour.
Pixels Added(const Platform::PixelImage& before, const Platform::PixelImage& after) {
  Pixels p;
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      const auto a = before.At(x, y), b = after.At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) continue;
      ++p.changed;
      if (b.r > 180 && b.g < 120 && b.b < 120) ++p.red;
      if (b.r > 200 && b.g > 200 && b.b > 200) ++p.white;
    }
  }
  return p;
}

class ScriptedScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  // Plays the script in a window; the screenshots land in the working folder.
  void PlayInWindow(const std::string& script, double seconds) {
    game_.Play(script, seconds, {"--window", "540x960", "--fixed-dt", "0.0166667"});
  }

  // A screenshot of the run; the ones kept are also copied for a person to look at, the
  // others (references for comparison) are removed once read.
  Platform::PixelImage Shot(const std::string& file, bool keep = true) {
    Platform::PixelImage image;
    EXPECT_TRUE(Platform::LoadPng((fs::current_path() / file).string(), image)) << file;
    std::error_code ec;
    if (!keep) {
      fs::remove(file, ec);
      return image;
    }
    if (const auto kept = Testing::KeptShotsFolder()) {
      fs::create_directories(*kept, ec);
      if (!ec) fs::copy_file(file, *kept / file, fs::copy_options::overwrite_existing, ec);
    }
    return image;
  }

  ScratchDir scratch_;
  SavedGame game_{scratch_};
};

}  // namespace

// While the finger moves over a node the line takes the price's colour and the label
// restarts its grow-in every frame; once the finger rests the label grows to full size
// and the line goes back to the colour of the ground it lies on (white inside the body).
TEST_F(ScriptedScreenshot, ADraggedLinesPriceIsRedAndCrossedWhenUnaffordableAndWhiteWhenNot) {
  struct Case {
    const char* balance;
    const char* name;
    bool affordable;
  };
  const Case cases[] = {{"0.1-1", "drag-unaffordable", false}, {"0.5-3", "drag-affordable", true}};
  Platform::PixelImage rested[2];
  for (const Case& c : cases) {
    fs::remove_all(game_.Data());
    game_.Seed({}, {{"HeadUnlockPart", "0,1,2"}, {"nuron_currency", c.balance}});
    const std::string name = c.name;
    PlayInWindow(std::string(kLookAtHead) + "at 4.4 screenshot before.png\n" + kDragCreepAndRest +
                     "at 6 screenshot " + name + "-moving.png\n" +  //
                     "at 7.2 screenshot " + name + ".png\nat 7.3 quit\n",
                 30);
    const Platform::PixelImage before = Shot("before.png", false);
    const Pixels moving = Added(before, Shot(name + "-moving.png"));
    rested[c.affordable] = Shot(name + ".png");
    const Pixels resting = Added(before, rested[c.affordable]);
    if (c.affordable) {
      EXPECT_GT(moving.white, 100) << name << ": the white dotted line";
      EXPECT_LT(moving.red + resting.red, 10) << name;
    } else {
      EXPECT_GT(moving.red, 100) << name << ": the red dotted line";
      EXPECT_LT(moving.white, 20) << name;
      EXPECT_GT(resting.red, 40) << name << ": the red price and its cross";
    }
  }
  // At rest the two pictures differ only in the label: a white price against a red one
  // with its cross.
  EXPECT_GT(Added(rested[0], rested[1]).white, 30) << "the white price";
  EXPECT_GT(Added(rested[1], rested[0]).red, 40) << "the red price and the cross";
}

TEST_F(ScriptedScreenshot, ANetworkFlowsAFewSecondsAfterSeveralConnections) {
  game_.Seed({}, {{"HeadUnlockPart", "0,1,2"}});
  PlayInWindow(std::string(kLookAtHead) +
                   "at 4.4 screenshot before-network.png\n"
                   "at 4.5 drag node Head 4 node Head 1 node Head 8 node Head 9 over 0.9\n"
                   "at 5.6 drag node Head 5 node Head 4 node Head 6 over 0.6\n"
                   "at 6.5 drag node Head 2 node Head 3 over 0.4\n"
                   "at 11 screenshot network-flowing.png\n"
                   "at 11.25 screenshot network-later.png\n"
                   "at 11.3 quit\n",
               30);
  const Platform::PixelImage network = Shot("network-flowing.png");
  EXPECT_GT(Added(Shot("before-network.png", false), network).changed, 1000) << "the six lines";
  // Cells travel and pops fade: a quarter of a second later the picture has moved on.
  EXPECT_GT(Added(network, Shot("network-later.png", false)).changed, 50);

  const StoreSnapshot saved = game_.Saved();
  EXPECT_EQ(saved.count("totalLineConnected") ? saved.at("totalLineConnected") : "", "6-0");
  ASSERT_EQ(saved.count("totalCellsGenerated"), 1u);
  EXPECT_NE(saved.at("totalCellsGenerated"), "0");
}
