/*
 * Checks where design events end up: in the JSON lines file of the data folder, in a recorder that
 * stands in for it, or nowhere when the file can't be opened. The sink is shared by the whole
 * process, so recorders must end in reverse order of their start, and the fixture clears the
 * folder after each test. The file is read back as text and parsed line by line.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "TempFolder.h"
#include "platform/Analytics.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"

namespace Velmora::Platform {
namespace {

using Testing::TempFolder;

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Restores "no data folder" so later tests do not write into a removed folder.
class AnalyticsTest : public ::testing::Test {
 protected:
  // Runs before folder_ is destroyed, so the sink lets go of the folder while it still exists.
  void TearDown() override { Analytics::SetDataDir({}); }
  TempFolder folder_;
};

TEST_F(AnalyticsTest, DefaultSinkAppendsOneJsonLinePerEvent) {
  const auto file = folder_ / "analytics.jsonl";
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // sink appends to it.
  std::ofstream(file) << "earlier line\n";
  Analytics::SetDataDir(folder_.path());

  const double before = NowSeconds();
  Analytics::SendDesignEvent("game_play:level_up:1");
  Analytics::SendDesignEvent("ftue:\"quoted\" 等级");
  const double after = NowSeconds();

  const std::vector<std::string> lines = FileLines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "earlier line");
  const char* expectedEvents[] = {"game_play:level_up:1", "ftue:\"quoted\" 等级"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(lines[i + 1]);
    const Json line = Json::parse(lines[i + 1]);
    ASSERT_EQ(line.size(), 2u);
    // Time must be written first; with alphabetically sorted keys, event would lead.
    EXPECT_EQ(line.begin().key(), "time");
    EXPECT_EQ(line["event"], expectedEvents[i]);
    // A millisecond of slack allows for rounding in the written time.
    EXPECT_GE(line["time"].get<double>(), before - 0.001);
    EXPECT_LE(line["time"].get<double>(), after + 0.001);
  }
}

TEST_F(AnalyticsTest, UnwritableFileDropsEventsWithOneLogLine) {
  Analytics::SetDataDir(folder_ / "no/such/folder");
  Log::ScopedCapture log;
  Analytics::SendDesignEvent("a");
  Analytics::SendDesignEvent("b");
  EXPECT_EQ(log.Count("Analytics"), 1);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "no"));
}

TEST_F(AnalyticsTest, RecordersCaptureEventsAndRestoreThePreviousSink) {
  Analytics::SetDataDir(folder_.path());
  {
    Analytics::ScopedRecorder outer;
    Analytics::SendDesignEvent("one");
    {
      Analytics::ScopedRecorder inner;
      Analytics::SendDesignEvent("two");
      EXPECT_EQ(inner.Events(), std::vector<std::string>{"two"});
    }
    Analytics::SendDesignEvent("three");
    EXPECT_EQ(outer.Events(), (std::vector<std::string>{"one", "three"}));
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "analytics.jsonl"))
      << "the file is opened at the first event that reaches it";
  Analytics::SendDesignEvent("four");
  const std::vector<std::string> lines = FileLines(folder_ / "analytics.jsonl");
  // Only the event sent after both recorders ended is there; the recorded ones didn't reach the
  // file.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Json::parse(lines[0])["event"], "four");
}

}  // namespace
}  // namespace Velmora::Platform
