/*
 * Checks the command line parser by handing it argument lists and reading back the result, which
 * holds either filled options or an error text. The tests share no state, so they can run in any
 * order. Accepted lists are judged by the option values they set, refused ones by a piece of the
 * message. The refused and the accepted limits sit in two separate tables, so a changed range has
 * to be changed in both.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using Velmora::App::ParseCommandLine;

TEST(CommandLine, AcceptsEveryOptionInBothSpellings) {
  auto r = ParseCommandLine({"--data-dir", "D", "--reset", "--skip-tutorial", "--headless",
                             "--seconds=3", "--fixed-dt", "0.02", "--script", "s.txt"});
  // Stops the test on a parse error, before the optional values below are dereferenced while
  // empty.
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(*r.options.dataDir, "D");
  EXPECT_TRUE(r.options.reset);
  EXPECT_TRUE(r.options.skipTutorial);
  EXPECT_TRUE(r.options.headless);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 3.0);
  EXPECT_DOUBLE_EQ(*r.options.fixedDt, 0.02);
  EXPECT_EQ(*r.options.script, "s.txt");

  auto w = ParseCommandLine({"--window", "270x480", "--screenshot", "a.png", "--frames", "5"});
  ASSERT_TRUE(w.ok()) << w.error;
  EXPECT_EQ(w.options.windowWidth, 270);
  EXPECT_EQ(w.options.windowHeight, 480);
  EXPECT_EQ(*w.options.frames, 5);
}

TEST(CommandLine, EachSwitchSetsItsOwnSettingAloneAndTakesNoValue) {
  using Velmora::App::Options;
  struct Case {
    const char* flag;
    // A pointer to a bool member lets one loop read whichever setting a row names, and lets two
    // rows be compared by the setting they share.
    bool Options::*setting;
  };
  const Case cases[] = {
      {"--help", &Options::showHelp},
      {"-h", &Options::showHelp},
      {"--version", &Options::showVersion},
      {"--reset", &Options::reset},
      {"--skip-tutorial", &Options::skipTutorial},
      {"--headless", &Options::headless},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    auto r = ParseCommandLine({c.flag});
    ASSERT_TRUE(r.ok()) << r.error;
    for (const Case& other : cases) {
      // Compares settings, not spellings: after "-h" the rows "--help" and "-h" both expect true
      // because they name the same member, and the other four expect false.
      EXPECT_EQ(r.options.*other.setting, other.setting == c.setting) << other.flag;
    }
    EXPECT_FALSE(r.options.windowSizeGiven);
    // The second character tells the spellings apart: "--reset" has '-' there and is tried again
    // as "--reset=1", while "-h" has 'h' and is left out.
    if (c.flag[1] == '-') {  // a long spelling, which may carry a value after '='
      EXPECT_EQ(ParseCommandLine({std::string(c.flag) + "=1"}).error,
                std::string(c.flag) + " takes no value");
    }
  }
}

TEST(CommandLine, RejectsBadArgumentsWithAMessageNamingThem) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  const Case cases[] = {
      {{"--fly"}, "--fly"},
      {{"--seconds", "abc"}, "abc"},
      {{"--seconds", "-1"}, "-1"},
      {{"--seconds", "inf"}, "inf"},
      {{"--seconds"}, "--seconds"},
      {{"--frames", "2.5"}, "2.5"},
      {{"--frames", "0"}, "0"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--window", "big"}, "big"},
      {{"--window", "10x10"}, "10x10"},
      {{"--data-dir"}, "--data-dir"},
      {{"--seconds", "1", "--frames", "2"}, "together"},
      {{"--headless", "--screenshot", "x.png"}, "--screenshot"},
      {{"--reset=yes"}, "--reset"},
      // A value that is the next option: the value was forgotten.
      {{"--data-dir", "--headless"}, "--data-dir needs a folder, not the option '--headless'"},
      {{"--script", "-h"}, "not the option '-h'"},
      {{"--seconds", "--frames", "3"}, "not the option '--frames'"},
      // The same option twice, in any spelling.
      {{"--headless", "--headless"}, "--headless is given more than once"},
      {{"--data-dir", "A", "--data-dir=B"}, "--data-dir is given more than once"},
      {{"-h", "--help"}, "--help is given more than once"},
      // Frame times that round to zero as a float, or skip whole seconds of play.
      {{"--fixed-dt", "1e-50"}, "1e-50"},
      {{"--fixed-dt", "0.00009"}, "0.00009"},
      {{"--fixed-dt", "1.5"}, "1.5"},
      {{"--fixed-dt", "nan"}, "nan"},
      {{"--seconds", "1e300"}, "1e300"},
      {{"--frames", "99999999999999999999"}, "99999999999999999999"},
      {{"--window", "8193x960"}, "8193x960"},
  };
  for (const auto& c : cases) {
    auto r = ParseCommandLine(c.args);
    EXPECT_FALSE(r.ok()) << c.args[0];
    // Looks for a part of the message only, so wording around it may change, but the offending
    // argument or option must stay in it.
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

TEST(CommandLine, AcceptsTheEdgesOfEveryRangeAndExplicitValuesThatLookLikeOptions) {
  struct Case {
    std::vector<std::string> args;
  };
  // Several rows are the near side of a refused value: 0.0001 passes where 0.00009 fails, and a
  // window side of 8192 passes where 8193 fails.
  const Case cases[] = {
      {{"--fixed-dt", "0.0001"}},
      {{"--fixed-dt", "1"}},
      {{"--seconds", "1e9"}},
      {{"--frames", "9223372036854775807"}},
      {{"--window", "64x8192"}},
      {{"--data-dir=--odd"}},
      {{"--seconds", "1", "--fixed-dt", "0.5"}},
  };
  for (const auto& c : cases) {
    auto r = ParseCommandLine(c.args);
    EXPECT_TRUE(r.ok()) << c.args[0] << ": " << r.error;
  }
  // Joined by '=', a value may begin with dashes and keeps them; as a separate argument it would
  // be taken for a forgotten value.
  EXPECT_EQ(*ParseCommandLine({"--data-dir=--odd"}).options.dataDir, "--odd");
}
