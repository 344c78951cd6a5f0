// A save edited between runs (sqlite3 on the store) with values no play could leave: each
// start runs to the end, reads the value within what the game can reach and says so once.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "SavedGame.h"

using namespace Velmora::Testing;

namespace {

// Seeds a scratch save with one bad value per case, runs the game on it as a process, and requires
// exit status 0 and one matching report in the error output. Occurrences does the counting: it
// resumes behind the whole of each match, so hits do not overlap and "aa" is found once in "aaa".
// The fragment must not be empty, or the search would stay at the same place.
int Occurrences(const std::string& text, const std::string& fragment) {
  int count = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos;
       at = text.find(fragment, at + fragment.size())) {
    ++count;
  }
  return count;
}

TEST(EditedSave, OutOfRangeValuesStartTheGameAndAreReportedOnce) {
  const struct Case {
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;
    // Only a fragment of the message: "outside 0.." stops before the upper bound, so that limit
    // can change without touching the case.
    std::string reported;
  } cases[] = {
      {{}, {{"nuron_currency", "100-2147483647"}}, "Caught Exception --> 100-2147483647"},
      {{}, {{"totalCellsGenerated", "100-2147483647"}}, "Caught Exception --> 100-2147483647"},
      {{}, {{"totalLineConnected", "1E+308-4"}}, "Caught Exception --> 1E+308-4"},
      {{{"HeadNodeUpgradeLevel", 100000}}, {}, "HeadNodeUpgradeLevel 100000: outside 0.."},
      {{{"OverAllUnlockedPart", 1000000}}, {}, "OverAllUnlockedPart 1000000: outside 0..42;"},
      {{{"Speedlevel", INT_MAX}}, {}, "Speedlevel 2147483647: outside 1..15; reading 15"},
      {{{"Earninglevel", INT_MAX - 7}}, {}, "Earninglevel 2147483640: outside 1..10000;"},
      {{{"dna_currency", -5}}, {}, "'dna_currency' cannot be used (a negative balance)"},
      {{},
       {{"LastUnlockPartData", R"({"organType":2,"partId":3,"part":null})"}},
       "names a part of a locked region; starting from Head, part 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    // A folder for each case, so no seeded value reaches the next one.
    ScratchDir scratch;
    SavedGame game(scratch);
    game.Seed(c.ints, c.texts);
    const RunResult run = game.Run("", 2);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, c.reported), 1) << run.err;
  }
}

}  // namespace
