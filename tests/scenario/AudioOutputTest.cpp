// Sound that is really played: the game in an offscreen window with SDL's disk audio
// driver, which writes every mixed sample to a file, through a script that taps a node and
// connects a line. The switches in the store decide whether the file holds sound or silence.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "SavedGame.h"

using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the children started in its lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* was = std::getenv(name)) previous_ = was;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

struct Samples {
  size_t count = 0;
  int peak = 0;  // largest absolute 16-bit sample
};

Samples ReadSamples(const fs::path& file) {
  const std::string raw = ReadFile(file);
  Samples s;
  s.count = raw.size() / 2;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    int16_t v;
    std::memcpy(&v, raw.data() + i, 2);
    s.peak = std::max(s.peak, std::abs(static_cast<int>(v)));
  }
  return s;
}

TEST(AudioOutput, TheSwitchesInTheStoreDecideWhetherARunIsHeard) {
  struct Case {
    int sound;
    int music;
    bool audible;
  };
  // Music off alone still leaves the effects of the taps and the line to be heard.
  const Case cases[] = {{1, 1, true}, {1, 0, true}, {0, 0, false}};
  const std::string script =
      // After the opening zoom, which plays at every start.
      "at 5 tap node Head 1\n"
      "at 5.5 drag node Head 1 node Head 3 over 0.6\n"
      "at 7 quit\n";
  for (const Case& c : cases) {
    const std::string label =
        "Sound " + std::to_string(c.sound) + ", music " + std::to_string(c.music);
    ScratchDir scratch;
    SavedGame game(scratch);
    game.Seed({{"Sound", c.sound}, {"music", c.music}}, {{"HeadUnlockPart", "0,1,2"}});

    const fs::path output = scratch / "out.raw";
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
    RunResult r = game.Run(script, 20, {"--window", "270x480"});
    ASSERT_EQ(r.exitCode, 0) << label << ": " << r.err;
    EXPECT_EQ(r.err.find("Sound off"), std::string::npos) << label << ": " << r.err;

    const Samples s = ReadSamples(output);
    // The device ran for the whole game either way: about 44100 stereo frames a second.
    EXPECT_GT(s.count, 44100u * 2) << label;
    if (c.audible) {
      EXPECT_GT(s.peak, 1000) << label;
    } else {
      EXPECT_EQ(s.peak, 0) << label;
    }
    // The taps and the line happened, so silence comes from the switches alone.
    EXPECT_EQ(game.Saved()["totalLineConnected"], "1-0") << label;
  }
}

}  // namespace
