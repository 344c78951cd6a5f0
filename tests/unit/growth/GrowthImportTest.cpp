// The growth and fact table import, the skill numbering and the growth data's lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "growth/OrganDataHandler.h"
#include "growth/editor/EditorToDataRead.h"

namespace Velmora {
namespace {

const std::string kHeadings = "h0\nh1\nh2\nh3\n";

struct Imported {
  ImportResult result;
  HumanGrowthData data;
};

// Runs UpdateData over the text with four percentages and four cell counts, and returns the
// outcome together with the filled data, so a test can check both after a failure too. The tool
// points at out.data only while this function runs.
Imported Import(const std::string& text) {
  Imported out;
  out.data.subOrgandataList.resize(3);  // an earlier import, emptied first
  EditorToDataRead tool;
  tool.obj = &out.data;
  tool.textFile = {"growth.csv", text};
  tool.percentageList = {25, 50, 75, 100};
  tool.numOfNuronTohit = {10, 20, 30, 40};
  out.result = tool.UpdateData();
  return out;
}

// Adds up the skills of all sub-organs. Since a good row yields one skill, this gives the number
// of rows kept, however they are grouped.
std::size_t SkillCount(const HumanGrowthData& data) {
  std::size_t n = 0;
  for (const auto& s : data.subOrgandataList) n += s.skillList.size();
  return n;
}

TEST(GrowthImportTest, RowsBecomeSubOrgansAndSkills) {
  // The second field names the sub-organ, the fifth is the skill's id and the sixth its name. The
  // second row leaves the name empty, so Blink joins Eyes instead of starting a new sub-organ.
  // There is no final line feed, because that would add an empty row and fail the import.
  Imported two = Import(kHeadings + "x,Eyes,,,1,See\ny,,,, 2,Blink");
  ASSERT_TRUE(two.result.ok) << two.result.error;
  ASSERT_EQ(two.data.subOrgandataList.size(), 1u);
  const SubOrganData& eyes = two.data.subOrgandataList[0];
  EXPECT_EQ(eyes.SubOrganName, "Eyes");
  // The id in a row belongs to the skill; the sub-organ's own id stays 0.
  EXPECT_EQ(eyes.uniqueId, 0);
  ASSERT_EQ(eyes.skillList.size(), 2u);
  EXPECT_EQ(eyes.skillList[0].SkillName, "See");
  EXPECT_EQ(eyes.skillList[0].uniqueId, 1);
  EXPECT_EQ(eyes.skillList[1].SkillName, "Blink");
  EXPECT_EQ(eyes.skillList[1].uniqueId, 2);
  // Milestone k pairs the k-th cell count with the k-th percentage: index 2 holds 30 cells and
  // index 3 holds 100 percent, the same for both skills.
  for (const SkillData& skill : eyes.skillList) {
    EXPECT_EQ(skill.DNA_RewardValue, 4);
    ASSERT_EQ(skill.skillProgress.size(), 4u);
    EXPECT_EQ(skill.skillProgress[2].numberOfCellToHit, 30);
    EXPECT_FLOAT_EQ(skill.skillProgress[3].percentage, 100.0f);
  }

  // A carriage return stays in the last field; blanks and a sign around the id are fine.
  Imported crlf = Import(kHeadings + "x,Eyes,,,+7 ,See\r");
  ASSERT_TRUE(crlf.result.ok) << crlf.result.error;
  EXPECT_EQ(crlf.data.subOrgandataList[0].skillList[0].SkillName, "See\r");
  EXPECT_EQ(crlf.data.subOrgandataList[0].skillList[0].uniqueId, 7);

  // Without a line feed after h3 there is no fifth line, so no row is read and the import
  // succeeds. The three sub-organs put in beforehand must still be gone.
  const Imported headingsOnly = Import("h0\nh1\nh2\nh3");
  EXPECT_TRUE(headingsOnly.result.ok) << headingsOnly.result.error;
  EXPECT_TRUE(headingsOnly.data.subOrgandataList.empty());
}

TEST(GrowthImportTest, OnlyLinesFourToFiftyFiveAreRows) {
  std::string text = kHeadings;
  for (int i = 0; i < 56; ++i) text += "x,Part" + std::to_string(i) + ",,,1,S\n";
  Imported sixty = Import(text);
  EXPECT_TRUE(sixty.result.ok) << sixty.result.error;
  EXPECT_EQ(SkillCount(sixty.data), 52u);
}

TEST(GrowthImportTest, BadRowsStopAtTheirLineKeepingEarlierRows) {
  struct Case {
    std::string rows;
    int line;
    std::size_t skillsKept;
    std::string say;
  };
  const std::vector<Case> cases = {
      {"x,Eyes,,,1,See\nx,,,,2", 5, 1, "at least 6"},
      {"x,Eyes,,,1,See\nx,,,,two,Blink", 5, 1, "not an integer"},
      {"x,,,,1,See", 4, 0, "must name a sub-organ"},
      // The empty line a final line feed leaves counts as a row with too few fields.
      {"x,Eyes,,,1,See\n", 5, 1, "at least 6"},
  };
  for (const Case& c : cases) {
    Imported got = Import(kHeadings + c.rows);
    EXPECT_FALSE(got.result.ok) << c.rows;
    EXPECT_EQ(got.result.line, c.line) << c.rows;
    EXPECT_EQ(got.result.error.rfind("growth.csv:" + std::to_string(c.line + 1) + ": ", 0), 0u)
        << got.result.error;
    EXPECT_NE(got.result.error.find(c.say), std::string::npos) << got.result.error;
    EXPECT_EQ(SkillCount(got.data), c.skillsKept) << c.rows;
  }

  // Set up by hand because Import always supplies four percentages. With three percentages against
  // four cell counts, the import fails at the first row and keeps no skill.
  HumanGrowthData data;
  EditorToDataRead tool;
  tool.obj = &data;
  tool.textFile = {"growth.csv", kHeadings + "x,Eyes,,,1,See"};
  tool.percentageList = {25, 50, 75};
  tool.numOfNuronTohit = {1, 2, 3, 4};
  ImportResult shortList = tool.UpdateData();
  EXPECT_FALSE(shortList.ok);
  EXPECT_EQ(shortList.line, 4);
  EXPECT_EQ(SkillCount(data), 0u);
}

TEST(GrowthImportTest, FactImportAppendsAndStopsAtABadLine) {
  FactData facts;
  EditorToDataRead tool;
  tool.factData = &facts;
  // The heading line is skipped. Row 2 has an empty fact, which adds nothing but is no error, and
  // the extra field of row 3 is ignored.
  tool.factTextFile = {"facts.csv", "id,fact\n1,心脏有四个腔室\n2,\n3,肝脏能再生,more"};
  ASSERT_TRUE(tool.UpdateFactData().ok);
  // A second run adds the same two facts again, giving four. Unlike the growth import, this one
  // does not empty its target first.
  ASSERT_TRUE(tool.UpdateFactData().ok);
  EXPECT_EQ(facts.listOfFact,
            (std::vector<std::string>{"心脏有四个腔室", "肝脏能再生", "心脏有四个腔室", "肝脏能再生"}));

  FactData one;
  tool.factData = &one;
  tool.factTextFile = {"facts.csv", "only a heading"};
  EXPECT_TRUE(tool.UpdateFactData().ok);
  EXPECT_TRUE(one.listOfFact.empty());
  // The final line feed leaves an empty third line, which stops the import after "a" has been
  // stored.
  tool.factTextFile = {"facts.csv", "id,fact\n1,a\n"};
  ImportResult trailing = tool.UpdateFactData();
  EXPECT_FALSE(trailing.ok);
  EXPECT_EQ(trailing.error.rfind("facts.csv:3: ", 0), 0u) << trailing.error;
  EXPECT_EQ(one.listOfFact, std::vector<std::string>{"a"});
}

TEST(GrowthImportTest, AssignUniqIdNumbersSkillsAcrossSubOrgans) {
  HumanGrowthData data;
  data.subOrgandataList.resize(3);
  // The middle sub-organ has no skills and uses up no number: the first takes 1 to 3 and the last
  // goes on with 4 and 5.
  data.subOrgandataList[0].skillList.resize(3);
  data.subOrgandataList[2].skillList.resize(2);
  data.subOrgandataList[1].uniqueId = 9;
  EditorToDataRead tool;
  tool.organData = &data;
  tool.AssignUniqId();
  std::vector<int> ids;
  for (const auto& s : data.subOrgandataList)
    for (const auto& k : s.skillList) ids.push_back(k.uniqueId);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(data.subOrgandataList[1].uniqueId, 9);
}

TEST(GrowthDataTest, LookupsTakeTheFirstMatch) {
  HumanGrowthData data;
  EXPECT_FALSE(data.CheckIfContainDNA(0));
  data.listBodyPartContains_DNA = {3, 6};
  EXPECT_TRUE(data.CheckIfContainDNA(6));
  EXPECT_FALSE(data.CheckIfContainDNA(4));
  data.subOrgandataList.resize(2);
  data.subOrgandataList[0] = {"Eyes", 3, {}, {}};
  // Both parts carry id 3, so the result shows that the earlier entry wins.
  data.subOrgandataList[1] = {"Ears", 3, {}, {}};
  EXPECT_EQ(data.GetPartName(3), "Eyes");
  EXPECT_EQ(data.GetPartName(7), "");

  OrganDataHandler handler;
  handler.organDataList.resize(2);
  handler.organDataList[0].organType = OrganOfBody::Head;
  handler.organDataList[1].organType = OrganOfBody::Torso;
  handler.organDataList[1].data.subOrgandataList = {{"Eyes", 3, {}, {}}};
  // Id 7 belongs to no part yet, so it is left out of the list; GetPartName gives an empty string
  // for an unknown id instead.
  EXPECT_EQ(handler.NamesOfIds({7, 3}), std::vector<std::string>{"Eyes"});
  // Two parts of one organ now share id 7, yet the id yields a single name, the first.
  handler.organDataList[0].data.subOrgandataList = {{"Nose", 7, {}, {}}, {"Lips", 7, {}, {}}};
  EXPECT_EQ(handler.NamesOfIds({7, 3}), (std::vector<std::string>{"Nose", "Eyes"}));
  // The pointer leads to the data inside the list entry itself, not to a copy.
  EXPECT_EQ(handler.GetData(OrganOfBody::Torso), &handler.organDataList[1].data);
  EXPECT_EQ(handler.GetData(OrganOfBody::LeftLeg), nullptr);
}

}  // namespace
}  // namespace Velmora
