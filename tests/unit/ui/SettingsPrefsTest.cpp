// The three player settings: on unless the store says 0, and never written by reading.
#include <gtest/gtest.h>

#include <optional>

#include "platform/Prefs.h"
#include "support/FreshGame.h"
#include "support/MemoryStore.h"
#include "ui/UIHandler.h"

namespace Velmora {
namespace {

// Checks the static getters and setters of UIHandler against a store held in memory for the length
// of the test. A table of function pointers runs the same stored values through all three
// settings: the raw value goes in through Prefs, is read through UIHandler, and the store is then
// compared with what was put there. The last part sets the three to mixed values to show that they
// don't overwrite each other.
class SettingsPrefs : public ::testing::Test, private Testing::FreshGame {
 protected:
  Testing::ScopedMemoryStore store_;
};

TEST_F(SettingsPrefs, EachSettingReadsOnUnlessStoredAsZeroAndReadingWritesNothing) {
  struct Setting {
    const char* key;
    int (*read)();
    void (*write)(int);
  };
  const Setting settings[] = {{"Sound", &UIHandler::Sound, &UIHandler::SetSound},
                              {"music", &UIHandler::Music, &UIHandler::SetMusic},
                              {"Haptic", &UIHandler::Haptic, &UIHandler::SetHaptic}};
  struct Case {
    std::optional<int> stored;
    int reads;
  };
  // Reads come back as 0 or 1, so 7 and -1 both read as 1; a getter that passed the stored number
  // through would fail on them.
  const Case cases[] = {{std::nullopt, 1}, {0, 0}, {1, 1}, {7, 1}, {-1, 1}};
  for (const Setting& s : settings) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.key) + " " + (c.stored ? std::to_string(*c.stored) : "absent"));
      Platform::Prefs::DeleteKey(s.key);
      if (c.stored) Platform::Prefs::SetInt(s.key, *c.stored);
      EXPECT_EQ(s.read(), c.reads);
      EXPECT_EQ(Platform::Prefs::HasKey(s.key), c.stored.has_value());
      if (c.stored) {
        // The fallback of -99 is none of the stored values, so a lost key can't pass for a match.
        EXPECT_EQ(Platform::Prefs::GetInt(s.key, -99), *c.stored);
      }
    }
    s.write(0);
    EXPECT_EQ(s.read(), 0);
    EXPECT_EQ(Platform::Prefs::GetInt(s.key, -99), 0);
  }
  // The keys are distinct: "music" is lower case, the other two capitalised.
  UIHandler::SetSound(1);
  UIHandler::SetMusic(0);
  // Written after music on purpose: if these two shared a key, this 1 would turn music back on.
  UIHandler::SetHaptic(1);
  EXPECT_EQ(UIHandler::Sound(), 1);
  EXPECT_EQ(UIHandler::Music(), 0);
  EXPECT_FALSE(Platform::Prefs::HasKey("Music"));
}

}  // namespace
}  // namespace Velmora
