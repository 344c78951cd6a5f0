// --script through the executable: a bad script is refused before anything is written,
// targets are looked up in the running game, and quit ends the run.
#include <gtest/gtest.h>

#include <fstream>

#include "Process.h"

using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

// Each call writes over the same s.txt, so a script has to be run before the next one is written.
// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the game reads it.
fs::path WriteScript(const ScratchDir& scratch, const std::string& text) {
  fs::path file = scratch / "s.txt";
  std::ofstream(file) << text;
  return file;
}

}  // namespace

// All the refused starts here share one data folder that the test itself does not create, so the
// single check at the end covers each of them.
TEST(ScriptRun, ABadScriptIsRefusedNamingTheLineBeforeTheStoreOpens) {
  ScratchDir scratch;
  fs::path data = scratch / "untouched";
  struct Case {
    std::string text;
    std::vector<std::string> extra;
    std::string message;
  };
  const Case cases[] = {
      {"at 1 tap node Head 1\nat 2 tap node Brain 1\n", {"--headless"},
       ":2: unknown region 'Brain'"},
      {"# shot\nat 1 screenshot a.png\n", {"--headless"}, ":2: screenshot needs a window"},
  };
  for (const Case& c : cases) {
    fs::path script = WriteScript(scratch, c.text);
    std::vector<std::string> args = {"--script", script, "--seconds", "5", "--data-dir", data};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    RunResult r = RunGame(args, scratch.path());
    EXPECT_EQ(r.exitCode, 2) << c.text;
    EXPECT_NE(r.err.find("velmora: " + script.string() + c.message), std::string::npos) << r.err;
    // Exactly one newline: the message is a single line with no usage text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  RunResult missing = RunGame({"--headless", "--script", scratch / "none.txt", "--data-dir", data},
                              scratch.path());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
  EXPECT_FALSE(fs::exists(data)) << "a refused start must write nothing";
}

TEST(ScriptRun, TargetsAreLookedUpInTheRunningGameAndQuitEndsTheRun) {
  ScratchDir scratch;
  fs::path script = WriteScript(scratch,
                                "at 2 tap node Head 1\n"
                                "at 2.5 drag part Head 0 point 0 0 over 0.2\n"
                                "at 3 quit\n");
  RunResult good = RunGame({"--headless", "--skip-tutorial", "--script", script, "--seconds",
                            "600", "--data-dir", scratch / "D"},
                           scratch.path());
  EXPECT_EQ(good.exitCode, 0) << good.err;

  script = WriteScript(scratch, "at 2 wheel 1\n\nat 2.5 tap node Head 100000\nat 3 quit\n");
  RunResult bad = RunGame({"--headless", "--skip-tutorial", "--script", script, "--seconds",
                           "600", "--data-dir", scratch / "D"},
                          scratch.path());
  EXPECT_EQ(bad.exitCode, 2) << bad.err;
  EXPECT_NE(bad.err.find(script.string() + ":3: node Head 100000 does not exist (no such node)"),
            std::string::npos)
      << bad.err;
}
