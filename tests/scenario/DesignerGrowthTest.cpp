// The designer command's growth operations on a copy of the committed assets: the
// committed tables reproduce the committed data byte for byte, a broken table stops with
// its file and line and writes nothing, and the fact import appends as it is run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Reads the bytes as they are, so two results can be compared for an exact match. A file that
// cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// text is in the file before a following Run starts the tool.
void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Gives each test its own copy of the tables and the data, since the operations rewrite files
// under the folder passed as --assets and the committed ones are what the results are compared
// with.
class DesignerGrowthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes running side by side out of each
    // other's folder; a leftover of the same name is removed before the copy.
    root_ = fs::temp_directory_path() /
            ("velmora-designer-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    const fs::path assets = VELMORA_TEST_ASSETS;
    fs::copy(assets / "tables", root_ / "tables", fs::copy_options::recursive);
    fs::copy(assets / "data", root_ / "data", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs the tool through the shell, which splits `args` at the spaces, and returns its exit code.
  // Each run overwrites err.txt, so Err() holds only the messages of the latest one.
  int Run(const std::string& args) {
    const std::string command = std::string(VELMORA_DESIGNER_EXE) + " --assets " +
                                root_.string() + " " + args + " >/dev/null 2>" +
                                (root_ / "err.txt").string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself, so the code has to be unpacked;
    // -1 stands for a run that did not exit normally, such as one ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() const { return Read(root_ / "err.txt"); }

  fs::path root_;
};

const char* const kRegions[] = {"head", "torso", "lefthand", "righthand", "leftleg", "rightleg"};

TEST_F(DesignerGrowthTest, CommittedTablesReproduceTheCommittedData) {
  const fs::path assets = VELMORA_TEST_ASSETS;
  for (const char* region : kRegions) Write(root_ / "data/growth" / (std::string(region) + ".json"),
                                            Read(assets / "data/growth" / (std::string(region) + ".json")));
  ASSERT_EQ(Run("growth UpdateData all"), 0) << Err();
  for (const char* region : kRegions) {
    const std::string name = std::string("data/growth/") + region + ".json";
    // Comparing inside EXPECT_TRUE makes a failure print the file's name instead of both whole
    // files.
    EXPECT_TRUE(Read(root_ / name) == Read(assets / name)) << name << " differs";
  }
  // Skills are numbered as the scene numbers nodes, from 1: renumbering changes nothing.
  ASSERT_EQ(Run("growth AssignUniqId all"), 0) << Err();
  for (const char* region : kRegions) {
    const std::string name = std::string("data/growth/") + region + ".json";
    EXPECT_TRUE(Read(root_ / name) == Read(assets / name)) << name << " renumbered";
  }
  // Collected in file order, through the sub-organs and the skills in each, so the id at index i
  // must be i + 1: 1 for the first skill and 24 for the last.
  std::vector<int> ids;
  const auto head = nlohmann::json::parse(Read(root_ / "data/growth/head.json"));
  for (const auto& subOrgan : head["subOrgandataList"])
    for (const auto& skill : subOrgan["skillList"]) ids.push_back(skill["uniqueId"].get<int>());
  ASSERT_EQ(ids.size(), 24u);
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int>(i) + 1);

  // The import adds to the list already there, so it has to start empty for one run to equal the
  // committed file.
  Write(root_ / "data/facts.json", "{\"listOfFact\": []}");
  ASSERT_EQ(Run("growth UpdateFactData"), 0) << Err();
  EXPECT_TRUE(Read(root_ / "data/facts.json") == Read(assets / "data/facts.json"));
  ASSERT_EQ(Run("growth UpdateFactData"), 0) << Err();
  const std::string twice = Read(root_ / "data/facts.json");
  const std::string first = "人脑约有860亿个神经元。";
  const auto at = twice.find(first);
  ASSERT_NE(at, std::string::npos);
  // Searching from one past the first match keeps that match from being found again.
  EXPECT_NE(twice.find(first, at + 1), std::string::npos) << "the second import appends";
}

TEST_F(DesignerGrowthTest, ABrokenRowNamesFileAndLineAndWritesNothing) {
  const std::string table = Read(root_ / "tables/growth_head.csv");
  std::string broken = table;
  // The third data row (line 7) loses its skill name field.
  std::size_t lineStart = 0;
  for (int line = 0; line < 6; ++line) lineStart = broken.find('\n', lineStart) + 1;
  broken.replace(lineStart, broken.find('\n', lineStart) - lineStart, "0,,,,3");
  Write(root_ / "tables/growth_head.csv", broken);
  const std::string torsoBefore = Read(root_ / "data/growth/torso.json");
  const std::string headBefore = Read(root_ / "data/growth/head.json");

  EXPECT_EQ(Run("growth UpdateData all"), 2);
  EXPECT_NE(Err().find("tables/growth_head.csv:7: "), std::string::npos) << Err();
  EXPECT_TRUE(Read(root_ / "data/growth/head.json") == headBefore);
  EXPECT_TRUE(Read(root_ / "data/growth/torso.json") == torsoBefore);

  // An unknown region, an unknown operation and a command with no operation all end with the same
  // exit code as a broken table.
  EXPECT_EQ(Run("growth UpdateData Nowhere"), 2);
  EXPECT_EQ(Run("growth Import"), 2);
  EXPECT_EQ(Run("network"), 2);
}

}  // namespace
