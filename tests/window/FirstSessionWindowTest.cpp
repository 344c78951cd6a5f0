// A fresh install led through the whole first-time tutorial by a touch script in a real
// window, photographed at every step: each picture is checked by its pixels for the hand
// (in the box the step puts it in, or nowhere) and for the four HUD buttons the tutorial
// hides and shows (speed, earning, settings, growth). A phone's 1080x1920 and a desktop's
// 1920x1080, on SDL's offscreen driver always and in an X11 window under Xvfb as well where
// xvfb-run is present.
//
// With VELMORA_SHOTS set, the pictures of the last run stay in
// $VELMORA_SHOTS/firstsession-<driver>-<size>/ for a person to look at; otherwise (or
// when that cannot be written) they go with the scratch folder.
//
// Frames are 0.1 s long so the minute and a half of tutorial stays a few seconds of
// drawing; cells then launch a little less often than at 60 frames a second (a launch
// frame adds no time), which the times below allow for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "../scenario/Process.h"
#include "../scenario/StoreSnapshot.h"
#include "../support/KeptShots.h"
#include "../support/WindowedGame.h"
#include "app/GameSession.h"
#include "body/BodyPart.h"
#include "growth/OrganInfoPanel.h"
#include "network/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/TutorialHandler.h"

using namespace Velmora;
using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 0.1f;
constexpr int kX11Seconds = 180;  // wall time, on a loaded machine
// The growth panel's first sub-organ row, under the canvas.
const char* const kFirstRow =
    "GrowthPanel/InfoPanel/Window/Viewport/Content/GrowthSection/SubOrganRoot/SubOrgan0";

// Picture pixels, origin top-left.
struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
  Box Grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  Box Union(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

Box FromScreenCorners(const std::vector<Platform::Vec2>& corners, WindowSize size) {
  Box b{size.width, size.height, -1, -1};
  for (Platform::Vec2 c : corners) {
    const int x = static_cast<int>(std::lround(c.x));
    const int y = size.height - 1 - static_cast<int>(std::lround(c.y));  // bottom-left to top-left
    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
  }
  return b;
}

// Where things are drawn, asked of the engine on the same scene in a window of the same
// size: the hands' pictures as the tutorial places them, the HUD buttons' rectangles, and
// the ids of the head's first part's nodes (so a renumbered scene needs no edit here).
struct Landmarks {
  int node1 = 0, node2 = 0, node3 = 0, partToUnlock = 1;
  Box lineHandPath, nodeHand, partHand;
  Box speed, earning, setting, growth;
  Box firstRow;  // the growth panel's first sub-organ row, the panel open
  // The camera's height at the tutorial's first view, and the one it is framed for on a
  // phone (a low, wide window backs off to show the same stretch of the body).
  float cameraSize = 1, designSize = 1;
  std::string missing;  // what could not be found; empty when all is there
};

Box PictureOf(Platform::GameObject& hand, WindowSize size) {
  auto* picture = hand.GetComponentInChildren<Platform::SpriteRenderer>();
  Platform::Camera* camera = Platform::Camera::Main();
  if (!picture || !camera) return {};
  const Platform::Rect r = picture->localBounds();
  const Platform::Vec2 local[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
  std::vector<Platform::Vec2> corners;
  for (Platform::Vec2 c : local) {
    corners.push_back(
        camera->WorldToScreenPoint(picture->transform().TransformPoint({c.x, c.y, 0})).xy());
  }
  return FromScreenCorners(corners, size);
}

Box UiBox(const std::string& path, WindowSize size) {
  for (Platform::Canvas* canvas : Platform::Canvas::RootCanvasesInDrawOrder()) {
    Platform::Transform* found = canvas->transform().Find(path);
    auto* rect = found ? found->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
    if (!rect) continue;
    Platform::Vec2 c[4];
    rect->GetWorldCorners(c);  // under an overlay canvas: screen pixels
    return FromScreenCorners({c[0], c[1], c[2], c[3]}, size);
  }
  return {};
}

Landmarks Measure(WindowSize size) {
  App::SessionConfig config;
  config.assetsRoot = VELMORA_TEST_ASSETS;
  config.firstScene = "GamePlay";
  config.window = true;
  config.windowWidth = size.width;
  config.windowHeight = size.height;
  std::string error;
  int code = 0;
  auto game = App::GameSession::Start(config, error, code);
  Landmarks m;
  m.missing = "the game: " + error;
  if (!game) return m;
  game->RunSeconds(5, kFrame);  // past the opening zoom
  TutorialHandler* tutorial = TutorialHandler::Instance;
  m.missing = "the tutorial's nodes and part";
  if (!tutorial || !tutorial->node1.Get() || !tutorial->node2.Get() ||
      !tutorial->partToUnlock.Get()) {
    return m;
  }
  auto* n1 = tutorial->node1->gameObject().GetComponent<Node>();
  auto* n2 = tutorial->node2->gameObject().GetComponent<Node>();
  auto* part = tutorial->partToUnlock->gameObject().GetComponentInParent<BodyPart>();
  BodyPart* first = n1 ? n1->bodyPart.Get() : nullptr;
  if (!n1 || !n2 || !part || !first) return m;
  m.cameraSize = Platform::Camera::Main()->orthographicSize;
  m.designSize = tutorial->firstTuto_FOV;
  m.node1 = n1->uniqueId;
  m.node2 = n2->uniqueId;
  m.partToUnlock = part->uniqueId;
  for (Node* n : first->listOfNode) {
    if (n != n1 && n != n2) {
      m.node3 = n->uniqueId;
      break;
    }
  }

  m.speed = UiBox("BottomHUD/SpeedButtonRoot", size);
  m.earning = UiBox("BottomHUD/EarningButtonRoot", size);
  m.setting = UiBox("TopHUD/Setting", size);
  m.growth = UiBox("GrowthButton", size);

  m.missing = "the tap-on-node hand";
  tutorial->PlayTapOnNodeTutorial();
  game->Frame(kFrame);
  if (!tutorial->_tapOnNodeHand.Get()) return m;
  m.nodeHand = PictureOf(*tutorial->_tapOnNodeHand, size);
  // The line hand travels from the first node to the second with the same picture.
  Platform::Camera* camera = Platform::Camera::Main();
  const Platform::Vec2 a = camera->WorldToScreenPoint(tutorial->node1->position()).xy();
  const Platform::Vec2 b = camera->WorldToScreenPoint(tutorial->node2->position()).xy();
  Box atEnd = m.nodeHand;
  const int dx = static_cast<int>(std::lround(b.x - a.x));
  const int dy = -static_cast<int>(std::lround(b.y - a.y));
  atEnd = {atEnd.x0 + dx, atEnd.y0 + dy, atEnd.x1 + dx, atEnd.y1 + dy};
  m.lineHandPath = m.nodeHand.Union(atEnd);
  tutorial->DestroyTapOnNodeHand();

  tutorial->PlayPartUnlockTutorial();  // moves the camera first, then shows the hand
  game->RunSeconds(1, kFrame);
  m.missing = "the part-unlock hand";
  if (!tutorial->_tapOnPartHand.Get()) return m;
  m.partHand = PictureOf(*tutorial->_tapOnPartHand, size);

  m.missing = "the growth panel's first row";
  OrganInfoPanel* panel = tutorial->organInfoPanel.Get();
  if (!panel) return m;
  panel->OpenHumanGrowthpanel();
  game->RunSeconds(1, kFrame);
  m.firstRow = UiBox(kFirstRow, size);
  if (m.firstRow.x1 < m.firstRow.x0) return m;
  m.missing.clear();
  return m;
}

// The hand is the only large solid white shape the game draws: a pixel whose neighbourhood
// (7x7 on a 540-pixel-wide screen, as much wider as the screen's short side is longer) is
// all near white is "hand". Text strokes and dotted lines are thinner.
class Picture {
 public:
  Picture(const Platform::PixelImage& image, int reach) : w_(image.width), h_(image.height) {
    std::vector<int> sum((w_ + 1) * (h_ + 1), 0);
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const auto p = image.At(x, y);
        const int white = p.r >= 235 && p.g >= 235 && p.b >= 235;
        sum[(y + 1) * (w_ + 1) + x + 1] =
            white + sum[y * (w_ + 1) + x + 1] + sum[(y + 1) * (w_ + 1) + x] - sum[y * (w_ + 1) + x];
      }
    }
    core_.assign(w_ * h_, 0);
    const int r = reach, side = 2 * r + 1;
    for (int y = r; y + r < h_; ++y) {
      for (int x = r; x + r < w_; ++x) {
        const int n = sum[(y + r + 1) * (w_ + 1) + x + r + 1] - sum[(y - r) * (w_ + 1) + x + r + 1] -
                      sum[(y + r + 1) * (w_ + 1) + x - r] + sum[(y - r) * (w_ + 1) + x - r];
        core_[y * w_ + x] = n == side * side;
      }
    }
    bright_.assign(w_ * h_, 0);
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const auto p = image.At(x, y);
        bright_[y * w_ + x] = std::max({p.r, p.g, p.b}) > 140;
      }
    }
  }
  int HandPixels(const Box& box) const { return Count(core_, box); }
  int HandPixels() const { return Count(core_, {0, 0, w_ - 1, h_ - 1}); }
  // Share of bright pixels: a hidden button leaves the dark bar or play field behind.
  double Bright(const Box& box) const {
    const Box b = Clip(box);
    const int area = (b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1);
    return area > 0 ? static_cast<double>(Count(bright_, b)) / area : 0;
  }

 private:
  Box Clip(const Box& b) const {
    return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w_ - 1), std::min(b.y1, h_ - 1)};
  }
  int Count(const std::vector<char>& mask, const Box& box) const {
    const Box b = Clip(box);
    int n = 0;
    for (int y = b.y0; y <= b.y1; ++y) {
      for (int x = b.x0; x <= b.x1; ++x) n += mask[y * w_ + x];
    }
    return n;
  }
  int w_, h_;
  std::vector<char> core_, bright_;
};

enum class Hand { None, Line, Node, Part, Growth, Row, Somewhere };
enum Hud : unsigned { kSpeed = 1, kEarning = 2, kSetting = 4, kGrowth = 8, kNone = 0, kAll = 15 };

struct Step {
  double at;
  const char* shot;
  Hand hand;
  unsigned shown;        // the HUD buttons drawn; the others hidden
  unsigned covered = 0;  // buttons under the growth panel: not looked at
};

// The steps in order; the touches between them are in Script().
const Step kSteps[] = {
    {2.0, "00-opening-zoom", Hand::None, kNone},
    {5.0, "01-line-hand", Hand::Line, kNone},
    {9.0, "02-three-lines", Hand::None, kNone},
    {62.0, "03-tap-node-hand", Hand::Node, kNone},
    {65.6, "04-upgrade-hand", Hand::Somewhere, kNone},
    {67.2, "05-part-hand", Hand::Part, kNone},
    {69.0, "06-part-unlocked", Hand::None, kSpeed | kEarning | kSetting},
    {94.0, "07-growth-hand", Hand::Growth, kGrowth},
    {95.8, "08-row-hand", Hand::Row, kNone, kAll},
    {96.8, "09-claim-hand", Hand::Somewhere, kNone, kAll},
    {97.8, "10-close-hand", Hand::Somewhere, kNone, kAll},
    {99.8, "11-connections-hint", Hand::None, kGrowth},
    {100.8, "12-pinch-hint", Hand::Somewhere, kSpeed | kEarning | kSetting | kGrowth},
    {107.0, "13-tutorial-done", Hand::None, kSpeed | kEarning | kSetting | kGrowth},
};

// The three lines of the first part bring the balance past the first node upgrade's price
// near 57 s, which starts the tap-on-node step; its first skill is ready near 88 s.
std::string Script(const Landmarks& m, const fs::path& shots) {
  const std::string row = kFirstRow;
  std::vector<std::pair<double, std::string>> lines = {
      {5.5, "drag node Head " + std::to_string(m.node1) + " node Head " + std::to_string(m.node2) + " over 0.5"},
      {6.5, "drag node Head " + std::to_string(m.node1) + " node Head " + std::to_string(m.node3) + " over 0.5"},
      {7.5, "drag node Head " + std::to_string(m.node2) + " node Head " + std::to_string(m.node3) + " over 0.5"},
      {40, "tap ui LevelUp/Popup/Panel/OkButton"},
      {65, "tap node Head " + std::to_string(m.node1)},
      {66, "tap ui NodeUpgrade/Popup/Bg"},
      {67.5, "tap part Head " + std::to_string(m.partToUnlock)},
      {95, "tap ui GrowthButton/Root/Button"},
      {96, "tap ui " + row + "/Expand"},
      {97, "tap ui " + row + "/SkillRoot/Skill" + std::to_string(m.node1) + "/ClaimButton"},
      {98, "tap ui GrowthPanel/InfoPanel/Window/Close"},
      {100, "tap ui AsManyConnection/Button"},
      {107.5, "quit"},
  };
  for (const Step& s : kSteps) {
    lines.emplace_back(s.at, "screenshot " + (shots / (std::string(s.shot) + ".png")).string());
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::ostringstream out;
  for (const auto& [at, command] : lines) out << "at " << at << " " << command << "\n";
  return out.str();
}

// Pixel lengths below are for a 540x960 phone screen, multiplied by these: the interface
// grows with the canvas (the short side), the world with the window's height over the
// camera's (which a low, wide window raises at the tutorial's views).
int UiScale(WindowSize size) { return std::max(1, std::min(size.width, size.height) / 540); }
double WorldScale(WindowSize size, const Landmarks& m) {
  return size.height / 960.0 * m.designSize / m.cameraSize;
}

class FirstSessionWindow : public ::testing::TestWithParam<WindowSize> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    size_ = GetParam();
    // Measured once per size: a game start is the slow part.
    static std::vector<std::pair<std::string, Landmarks>> measured;
    auto it = std::find_if(measured.begin(), measured.end(),
                           [&](const auto& e) { return e.first == size_.Label(); });
    if (it == measured.end()) {
      measured.emplace_back(size_.Label(), Measure(size_));
      it = measured.end() - 1;
    }
    landmarks_ = it->second;
    ASSERT_EQ(landmarks_.missing, "") << "not found in the scene";
  }

  // A folder for a person to look at, or the scratch folder.
  fs::path ShotFolder(const std::string& driver) const {
    const std::string name = "firstsession-" + driver + "-" + size_.Label();
    fs::path folder = scratch_ / name;
    if (const auto kept = Testing::KeptShotsFolder()) {
      std::error_code ec;
      fs::remove_all(*kept / name, ec);
      fs::create_directories(*kept / name, ec);
      if (!ec && fs::is_directory(*kept / name)) folder = *kept / name;
    }
    fs::create_directories(folder);
    return folder;
  }

  // Every step's picture against its row of kSteps, then the finished tutorial's store.
  void CheckRun(const fs::path& shots, const fs::path& data) const {
    const Landmarks& m = landmarks_;
    const int k = UiScale(size_);
    const int area = k * k;  // pixel counts grow with the square
    const double kw = WorldScale(size_, m);
    const int worldHand = static_cast<int>(200 * kw * kw), worldMargin = static_cast<int>(4 * kw);
    for (const Step& s : kSteps) {
      SCOPED_TRACE(s.shot);
      Platform::PixelImage image;
      ASSERT_TRUE(Platform::LoadPng((shots / (std::string(s.shot) + ".png")).string(), image));
      ASSERT_EQ(image.width, size_.width);
      ASSERT_EQ(image.height, size_.height);
      const Picture p(image, 3 * k);  // the interface's hands
      const Picture world(image, std::max(1, static_cast<int>(std::lround(3 * kw))));
      switch (s.hand) {
        case Hand::None: EXPECT_LT(p.HandPixels(), 30 * area) << "no hand"; break;
        case Hand::Somewhere: EXPECT_GT(p.HandPixels(), 200 * area) << "a hand"; break;
        case Hand::Line:
          EXPECT_GT(world.HandPixels(m.lineHandPath.Grown(worldMargin)), worldHand);
          break;
        case Hand::Node: EXPECT_GT(world.HandPixels(m.nodeHand.Grown(worldMargin)), worldHand); break;
        case Hand::Part: EXPECT_GT(world.HandPixels(m.partHand.Grown(worldMargin)), worldHand); break;
        case Hand::Row:  // the finger's tip on the row, the hand hanging below it
          EXPECT_GT(p.HandPixels(m.firstRow), 40 * area) << "the hand on the first row";
          break;
        case Hand::Growth: {
          // Just under the growth button.
          const Box below{m.growth.x0 - 20 * k, m.growth.y1 - 10 * k, m.growth.x1 + 20 * k,
                          m.growth.y1 + (m.growth.y1 - m.growth.y0) + 20 * k};
          EXPECT_GT(p.HandPixels(below), 200 * area);
          break;
        }
      }
      const Box* expected = s.hand == Hand::Line   ? &m.lineHandPath
                            : s.hand == Hand::Node ? &m.nodeHand
                            : s.hand == Hand::Part ? &m.partHand
                            : s.hand == Hand::Row  ? &m.firstRow
                                                   : nullptr;
      std::cout << size_.Label() << " " << s.shot << ": hand pixels " << p.HandPixels()
                << " (in its box "
                << (s.hand == Hand::Row ? p.HandPixels(m.firstRow)
                    : expected          ? world.HandPixels(expected->Grown(worldMargin))
                                        : -1)
                << "), bright speed " << p.Bright(m.speed) << " earning " << p.Bright(m.earning)
                << " settings " << p.Bright(m.setting) << " growth " << p.Bright(m.growth) << "\n";
      const std::pair<unsigned, Box> buttons[] = {
          {kSpeed, m.speed}, {kEarning, m.earning}, {kSetting, m.setting}, {kGrowth, m.growth}};
      const char* names[] = {"speed", "earning", "settings", "growth"};
      for (int i = 0; i < 4; ++i) {
        if (s.covered & buttons[i].first) continue;
        const double bright = p.Bright(buttons[i].second);
        if (s.shown & buttons[i].first) {
          EXPECT_GT(bright, 0.08) << names[i] << " button drawn";
        } else {
          EXPECT_LT(bright, 0.01) << names[i] << " button hidden";
        }
      }
    }
    const StoreSnapshot saved = ReadStore(data / "velmora.db");
    EXPECT_EQ(saved.count("IsGrowthClaimButtonTutoDone") ? saved.at("IsGrowthClaimButtonTutoDone") : "",
              "1");
  }

  // The game's arguments for a run photographed into `shots`.
  std::vector<std::string> Arguments(const fs::path& shots, const fs::path& data) const {
    const fs::path script = scratch_ / "tutorial.txt";
    std::ofstream(script) << Script(landmarks_, shots);
    return {"--data-dir", data.string(), "--window", size_.Label(),
            "--fixed-dt", "0.1", "--script", script.string(), "--seconds", "200"};
  }

  WindowSize size_{};
  Landmarks landmarks_;
  ScratchDir scratch_;
};

bool OnPath(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST_P(FirstSessionWindow, TheTutorialInAnOffscreenWindowShowsEachStepsHandAndHud) {
  const fs::path shots = ShotFolder("offscreen"), data = scratch_ / "offscreen-data";
  const RunResult r = RunGame(Arguments(shots, data), scratch_.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  CheckRun(shots, data);
}

TEST_P(FirstSessionWindow, TheTutorialInAnX11WindowUnderXvfbShowsTheSame) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run missing";
  const fs::path shots = ShotFolder("x11"), data = scratch_ / "x11-data";
  const fs::path log = scratch_ / "xvfb.log";
  // A game that never ends under a stuck server fails the test instead of holding it. The
  // screen holds either window whole.
  std::string command =
      "xvfb-run -a -s '-screen 0 1920x1920x24' timeout -k 5 " + std::to_string(kX11Seconds) +
      " env SDL_VIDEODRIVER=x11 '" + std::string(VELMORA_EXE) + "'";
  for (const std::string& a : Arguments(shots, data)) command += " '" + a + "'";
  command += " >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (rc != 0 && ReadFile(log).find("Xvfb failed") != std::string::npos) {
    GTEST_SKIP() << "no X server could start here";
  }
  ASSERT_EQ(rc, 0) << "(124: not ended within " << kX11Seconds << " s) " << ReadFile(log);
  CheckRun(shots, data);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndDesktop, FirstSessionWindow, ::testing::ValuesIn(kPhoneAndDesktop),
                         [](const ::testing::TestParamInfo<WindowSize>& size) {
                           return size.param.Label();
                         });
