// The growth panel's figures: a skill's milestone fills and percentage, the plain means
// of rows and sections, the message texts and marks, and the pump's rule.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "growth/OrganInfoPanel.h"
#include "growth/SkillInfo.h"
#include "growth/SubOrganInfo.h"

using namespace Velmora;

namespace {

// Each number is that milestone's own share of cells, not a running total: 10, 20, 30, 40 are
// complete at 10, 30, 60 and 100 cells.
std::vector<SkillProgressData> Milestones(std::array<int, 4> cells) {
  std::vector<SkillProgressData> out(4);
  for (int k = 0; k < 4; ++k) out[k].numberOfCellToHit = cells[k];
  return out;
}

}  // namespace

TEST(SkillCompletion, FillsAndPercentageFollowTheMilestones) {
  struct Case {
    std::array<int, 4> milestones;
    int cells;
    std::array<float, 4> fills;
    float percentage;
  };
  // Cells fill the milestones in order, and each one is worth 25 points, with the fraction of a
  // partly filled one dropped. With 9 cells the first is 0.9 full, 22.5 points, shown as 22. With
  // 99 cells three are full and 39 of 40 go to the last, so 75 plus 24 gives 99; 100 is reached
  // only when the last milestone is complete.
  const Case cases[] = {
      {{10, 20, 30, 40}, 0, {0, 0, 0, 0}, 0},
      {{10, 20, 30, 40}, 9, {0.9f, 0, 0, 0}, 22},
      {{10, 20, 30, 40}, 10, {1, 0, 0, 0}, 25},
      {{10, 20, 30, 40}, 15, {1, 0.25f, 0, 0}, 31},  // 25 + 25/4 with the remainder dropped
      {{10, 20, 30, 40}, 30, {1, 1, 0, 0}, 50},
      {{10, 20, 30, 40}, 59, {1, 1, 29.0f / 30, 0}, 74},  // a milestone in progress adds 24
      {{10, 20, 30, 40}, 60, {1, 1, 1, 0}, 75},
      {{10, 20, 30, 40}, 99, {1, 1, 1, 39.0f / 40}, 99},
      {{10, 20, 30, 40}, 100, {1, 1, 1, 1}, 100},
      {{10, 20, 30, 40}, 5000, {1, 1, 1, 1}, 100},
      {{10, 20, 30, 40}, -3, {0, 0, 0, 0}, 0},
      // A milestone of 0 cells is complete once the cells pass the ones ahead of it.
      {{10, 0, 30, 40}, 10, {1, 0, 0, 0}, 25},
      {{10, 0, 30, 40}, 11, {1, 1, 1.0f / 30, 0}, 50},
      {{0, 0, 0, 0}, 0, {0, 0, 0, 0}, 0},
      {{0, 0, 0, 0}, 1, {1, 1, 1, 1}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.milestones[0] << "/" << c.milestones[1] << "/"
                                    << c.milestones[2] << "/" << c.milestones[3] << " with "
                                    << c.cells);
    const SkillInfo::Completion got = SkillInfo::Complete(Milestones(c.milestones), c.cells);
    // Fills are fractions and are compared with float tolerance; the percentage is a whole number
    // and must match exactly.
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(got.fills[k], c.fills[k]) << "milestone " << k;
    EXPECT_EQ(got.percentage, c.percentage);
  }
}

// The share stays 25 points even when there are fewer milestones. Two of 5 cells each are complete
// at 10, so 100 cells give 50, not 100, and an empty list gives 0.
TEST(SkillCompletion, FewerThanFourMilestonesNeverReachPastTheirShare) {
  std::vector<SkillProgressData> two(2);
  two[0].numberOfCellToHit = 5;
  two[1].numberOfCellToHit = 5;
  EXPECT_EQ(SkillInfo::Complete(two, 100).percentage, 50);
  EXPECT_EQ(SkillInfo::Complete({}, 100).percentage, 0);
}

TEST(GrowthMeans, RowsSectionsAndTheFillArePlainMeansAndEmptyOnesAreZero) {
  struct Case {
    std::vector<float> values;
    const char* text;
    // The fill runs from 0 to 1, while the text shows whole percent.
    float fill;
  };
  // The text drops the fraction but the fill keeps it: 100, 100 and 99 average 99.67, shown as 99%
  // with a fill of about 0.997. The empty list must give 0 rather than divide by its size.
  const Case cases[] = {
      {{100, 50, 0}, "50%", 0.5f},
      {{100, 100, 99}, "99%", 299.0f / 300},  // 99.67 with its fraction dropped
      {{100, 0}, "50%", 0.5f},
      {{31}, "31%", 0.31f},
      {{}, "0%", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const float mean = SubOrganInfo::MeanPercentage(c.values);
    EXPECT_EQ(SubOrganInfo::PercentText(mean), c.text);
    EXPECT_FLOAT_EQ(OrganInfoPanel::GrowthFill(c.values), c.fill);
  }
}

// The mark is 25 times the step and has no upper limit, so step 5 gives 125. The text covers steps
// 0 to 4 and is empty at 5; step 0 shows the bare name without a percentage.
TEST(SkillMessages, TextsAndMarksByStep) {
  struct Case {
    int step;
    const char* text;
    float mark;
  };
  const Case cases[] = {
      {0, "制定计划", 0},
      {1, "制定计划 25% completed", 25},
      {2, "制定计划 50% completed", 50},
      {3, "制定计划 75% completed", 75},
      {4, "制定计划 100% completed", 100},
      {5, "", 125},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkillInfo::MessageText("制定计划", c.step), c.text) << c.step;
    EXPECT_EQ(SkillInfo::MessageMark(c.step), c.mark) << c.step;
  }
}

TEST(GrowthPump, PumpsOnlyWhileClaimsWaitAndTheWindowIsOpen) {
  using Step = OrganInfoPanel::PumpStep;
  struct Case {
    int claims;
    bool canAssign;
    bool hasObject;
    Step expected;
  };
  // An object already held is released whatever the claims and the window say. Without one, a new
  // object is assigned only if at least one claim waits and assigning is allowed; otherwise
  // nothing happens.
  const Case cases[] = {
      {1, true, false, Step::Assign},   {3, true, false, Step::Assign},
      {1, true, true, Step::Release},   {1, false, true, Step::Release},
      {0, true, true, Step::Release},   {1, false, false, Step::Nothing},
      {0, true, false, Step::Nothing},
  };
  for (const Case& c : cases) {
    // On failure the three inputs are printed run together: "110" means one claim, assigning
    // allowed, no object held.
    EXPECT_EQ(OrganInfoPanel::DecidePump(c.claims, c.canAssign, c.hasObject), c.expected)
        << c.claims << c.canAssign << c.hasObject;
  }
}
