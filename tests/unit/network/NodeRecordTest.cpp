// Node records in the store: their exact text and key, what a bad stored record reads
// as, partners that name no node, duplicates, the order partners come back in, and when
// records are written (never before they were read; changed ones at every flush).
#include <gtest/gtest.h>

#include "NetworkTestSupport.h"
#include <climits>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace Velmora::Testing {
namespace {

// Most tests here put record text in the store first and then call `Load`, because nodes read
// their records as they start in the first frame. Ending a scene makes its started nodes save, so
// the order of storing, loading and ending decides which text survives. A record holds partners as
// ids with a region, while the node's own lists hold the live nodes found for them.
class NodeRecord : public NetworkScene {};

CellTimingInfo Entry(int id, float timeRef, OrganOfBody place) { return {id, timeRef, place}; }

// The text is compared as a whole, so renaming or reordering a key, or changing an enum's number,
// fails here. Such a change would also alter how records already in a player's store are read.
TEST_F(NodeRecord, StoredTextHasTheRecordsKeysInOrderUnderTheNodesKey) {
  Load();
  Node& node = N(LeftHand, 12);
  EXPECT_EQ(node.RecordKey(), "nodedata_LeftHand_12");
  node.SaveNodeData();
  EXPECT_EQ(Stored("nodedata_LeftHand_12"),
            R"({"listOfPrimaryUniqueIds":[],"listOfSecondaryUniqueIds":[],"currentUpgradeLevel":0,)"
            R"("numberOfCellHit_ToThisNode":0.0,"currentMessge":0,"claimButtonStatus":1})");

  // Saving writes the entries in `nodedataToSave` and not the live partner lists, so Head 3, which
  // the fixture does not have, is written all the same. 1.5 and 0.25 are exact as floats, which
  // keeps their text short.
  node.nodedataToSave.listOfPrimaryUniqueIds.push_back(Entry(3, 1.5f, Head));
  node.nodedataToSave.listOfSecondaryUniqueIds.push_back(Entry(4, 0.25f, Torso));
  node.nodedataToSave.currentUpgradeLevel = 1;
  node.nodedataToSave.numberOfCellHit_ToThisNode = 4;
  node.nodedataToSave.currentMessge = 2;
  node.nodedataToSave.claimButtonStatus = SkillClaimStatus::ReadyToClaim;
  node.SaveNodeData();
  const std::string text = Stored("nodedata_LeftHand_12");
  EXPECT_EQ(text,
            R"({"listOfPrimaryUniqueIds":[{"uniqueId":3,"timeRef":1.5,"nodePlace":1}],)"
            R"("listOfSecondaryUniqueIds":[{"uniqueId":4,"timeRef":0.25,"nodePlace":2}],)"
            R"("currentUpgradeLevel":1,"numberOfCellHit_ToThisNode":4.0,"currentMessge":2,)"
            R"("claimButtonStatus":3})");
  NodedataToSave back;
  std::string problem;
  EXPECT_TRUE(ReadNodeRecord(text, back, &problem));
  EXPECT_EQ(problem, "");
  EXPECT_EQ(back, node.nodedataToSave);
}

// The save path's own writer against the generic JSON writer, on values whose text is
// easy to get wrong: widened floats, exponents, negative zero, extremes, non-finite.
TEST(NodeRecordText, MatchesTheGenericWriterForAwkwardValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> floats = {0.0f,  -0.0f, 0.1f,   1.0f / 3,  123456789.0f, 1e-7f,
                                     1e20f, 3e38f, -2.5f,  1e-45f,    inf,          std::nanf("")};
  // The writer must replace what the string held. Text left from an earlier record would show up
  // in the comparison.
  std::string reused = "left over from an earlier record";
  for (float f : floats) {
    NodedataToSave record;
    // Negating f adds the other sign of zero and minus infinity, and the ids cover both ends of
    // int.
    record.listOfPrimaryUniqueIds = {Entry(INT_MIN, f, OrganOfBody::Head), Entry(7, -f, OrganOfBody::RightLeg)};
    // For 3e38 the product is beyond the largest float, so this entry becomes infinity although f
    // itself is finite.
    record.listOfSecondaryUniqueIds = {Entry(INT_MAX, f * 3, OrganOfBody::Torso)};
    record.currentUpgradeLevel = -1;
    record.numberOfCellHit_ToThisNode = f;
    record.currentMessge = 123456;
    record.claimButtonStatus = SkillClaimStatus::Claimed;
    WriteNodeRecord(record, reused);
    EXPECT_EQ(reused, Platform::ToJsonText(record)) << f;
  }
  // The default record is shorter than the ones written before it, so a tail that was not cut off
  // would be seen.
  WriteNodeRecord(NodedataToSave{}, reused);
  EXPECT_EQ(reused, Platform::ToJsonText(NodedataToSave{}));
}

// From level 0 the calls give 1, then 2, and the third changes nothing.
TEST_F(NodeRecord, UpgradeLevelStopsAtTwo) {
  NodedataToSave record;
  for (int i = 0; i < 3; ++i) record.IncreaseUpgradeLevel();
  EXPECT_EQ(record.GetUpgradeLevel(), 2);
}

// Damage is handled in two ways. Text that is not an object, or holds a wrong type or a number its
// field cannot store, drops the whole record to the default. Whole numbers that fit but lie
// outside a field's range move to the nearest end, and the other fields are kept.
TEST_F(NodeRecord, BadStoredRecordsReadAsTheDefaultOrTheNearestLevelWithOneLogLine) {
  NodedataToSave repairedTo2;
  repairedTo2.currentUpgradeLevel = 2;
  repairedTo2.numberOfCellHit_ToThisNode = 5;
  NodedataToSave repairedTo0;
  repairedTo0.numberOfCellHit_ToThisNode = 5;
  NodedataToSave claimedStep5;  // both above their range
  claimedStep5.claimButtonStatus = SkillClaimStatus::Claimed;
  claimedStep5.currentMessge = 5;
  NodedataToSave noneStep0;  // both below it
  noneStep0.claimButtonStatus = SkillClaimStatus::None;
  struct Case {
    const char* text;
    NodedataToSave expected;
  };
  // 3000000000 is above the largest int and 1e300 above the largest float, so neither can be
  // stored and both records fall to the default. Level 7 fits an int, so it becomes 2 and the 5
  // hits stay.
  const Case cases[] = {
      {"not json at all", {}},
      {"[1, 2, 3]", {}},
      {R"({"currentUpgradeLevel": "2"})", {}},
      {R"({"listOfPrimaryUniqueIds": [{"uniqueId": "7", "nodePlace": 1}]})", {}},
      {R"({"listOfPrimaryUniqueIds": {"uniqueId": 7}})", {}},
      {R"({"listOfSecondaryUniqueIds": [{"uniqueId": 7, "timeRef": 1e300, "nodePlace": 1}]})", {}},
      {R"({"listOfSecondaryUniqueIds": [{"uniqueId": 3000000000, "nodePlace": 1}]})", {}},
      {R"({"currentUpgradeLevel": 2.5})", {}},
      {R"({"currentUpgradeLevel": 7, "numberOfCellHit_ToThisNode": 5})", repairedTo2},
      {R"({"currentUpgradeLevel": -1, "numberOfCellHit_ToThisNode": 5})", repairedTo0},
      {R"({"claimButtonStatus": 9, "currentMessge": 8})", claimedStep5},
      {R"({"claimButtonStatus": -2, "currentMessge": -1})", noneStep0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EndScene();  // the last scene's nodes save as it ends
    Platform::Prefs::SetString("nodedata_Head_8", c.text);
    // Capture starts just before the load, so the count covers this case alone. The last two cases
    // have two fields out of range and must still log a single line.
    Platform::Log::ScopedCapture log;
    Load();
    EXPECT_EQ(N(Head, 8).nodedataToSave, c.expected);
    EXPECT_EQ(log.Count("nodedata_Head_8"), 1);
    EXPECT_TRUE(N(Head, 8).primaryListOfNodeToConnect.empty());
  }
}

TEST_F(NodeRecord, PartnersThatNameNoNodeAreSkippedOnceLoggedAndWrittenBackUnchanged) {
  NodedataToSave record;
  // Only Torso 4 can be found: Head has no node 99, and the third entry names no region.
  record.listOfPrimaryUniqueIds = {Entry(99, 1, Head), Entry(4, 2, Torso), Entry(4, 3, OrganOfBody::None)};
  StoreRecord(Head, 7, record);
  const std::string stored = StoredRecord(Head, 7);
  Platform::Log::ScopedCapture log;
  Load();
  Node& node = N(Head, 7);
  ASSERT_EQ(node.primaryListOfNodeToConnect.size(), 1u);
  EXPECT_EQ(node.primaryListOfNodeToConnect[0].Get(), &N(Torso, 4));
  EXPECT_EQ(log.Count("name no node"), 1);
  EXPECT_EQ(log.Count("Head 99"), 1);
  EXPECT_EQ(node.listOfCellGenerator.size(), 1u);  // a generator for the live partner only
  // The stored text is compared after the scene has ended, since that is when the node saves.
  // Entries without a live node must therefore stay in the record even though they never enter the
  // partner list.
  EndScene();
  EXPECT_EQ(StoredRecord(Head, 7), stored);
}

// The primary list wins. Torso 4 is named three times across both lists and stands once as
// primary, leaving only LeftHand 12 as secondary. That gives two generators instead of four, so a
// repeated entry does not multiply the cells sent.
TEST_F(NodeRecord, APartnerStandsOnceInTheTwoListsTogether) {
  NodedataToSave record;
  record.listOfPrimaryUniqueIds = {Entry(4, 1, Torso), Entry(4, 1, Torso)};
  record.listOfSecondaryUniqueIds = {Entry(4, 1, Torso), Entry(12, 2, LeftHand)};
  StoreRecord(Head, 7, record);
  Load();
  Node& node = N(Head, 7);
  ASSERT_EQ(node.primaryListOfNodeToConnect.size(), 1u);
  EXPECT_EQ(node.primaryListOfNodeToConnect[0].Get(), &N(Torso, 4));
  ASSERT_EQ(node.secondaryListOfNodeToConnect.size(), 1u);
  EXPECT_EQ(node.secondaryListOfNodeToConnect[0].Get(), &N(LeftHand, 12));
  EXPECT_EQ(node.listOfCellGenerator.size(), 2u);
}

TEST_F(NodeRecord, PartnersComeBackByRegionThenSceneOrderNotStoredOrder) {
  NodedataToSave record;
  // The clocks are all 0, so the order that comes back cannot stem from them. Code that pairs a
  // live partner with its stored entry must match by id and region, not by index.
  record.listOfPrimaryUniqueIds = {Entry(12, 0, LeftHand), Entry(7, 0, Torso), Entry(2, 0, Head),
                                   Entry(4, 0, Torso)};
  StoreRecord(Head, 8, record);
  Load();
  std::vector<Node*> order;
  for (const auto& ref : N(Head, 8).primaryListOfNodeToConnect) order.push_back(ref.Get());
  EXPECT_EQ(order, (std::vector<Node*>{&N(Head, 2), &N(Torso, 4), &N(Torso, 7), &N(LeftHand, 12)}));
}

// A node that has not read its record still holds default data. If it saved on deactivation, it
// would replace 42 hits and a partner with an empty record.
TEST_F(NodeRecord, ANodeDeactivatedBeforeItStartedLeavesItsStoredRecordAlone) {
  NodedataToSave record;
  record.numberOfCellHit_ToThisNode = 42;
  record.listOfPrimaryUniqueIds = {Entry(8, 1, Head)};
  StoreRecord(Head, 2, record);   // on part 1, which stays locked below
  StoreRecord(Torso, 4, record);  // on an open part, but the scene ends before a frame
  const std::string stored = StoredRecord(Head, 2);

  Load({}, /*runFirstFrame=*/false);
  EndScene();
  EXPECT_EQ(StoredRecord(Torso, 4), stored);

  // This overrides the fixture's "0,1", so part 1 and its node 2 stay inactive through the second
  // load. It has to be set before `Load`, where the scene is built.
  Platform::Prefs::SetString("HeadUnlockPart", "0");
  Load();
  RunSeconds(0.5f);
  EXPECT_FALSE(N(Head, 2).isActiveAndEnabled());
  EndScene();
  EXPECT_EQ(StoredRecord(Head, 2), stored);
}

// Hits change only the data in memory, and a flush is what brings changed records into the store.
TEST_F(NodeRecord, ArrivalsAndUpgradesReachTheStoreAtTheNextFlushWithoutADeactivation) {
  Load();
  Node& from = N(Torso, 4);
  Node& to = N(Head, 7);
  // Connecting stores both records at once, so the read below finds a record with 0 hits although
  // one cell has already arrived.
  from.AddNodeToList(&to);
  RunUntil([&] { return to.nodedataToSave.numberOfCellHit_ToThisNode >= 1; });
  EXPECT_EQ(ReadBack(Head, 7).numberOfCellHit_ToThisNode, 0);  // only in memory so far
  to.OnLevelUpgrade();
  Platform::Prefs::Flush();
  EXPECT_EQ(ReadBack(Head, 7).numberOfCellHit_ToThisNode, to.nodedataToSave.numberOfCellHit_ToThisNode);
  EXPECT_EQ(ReadBack(Head, 7).currentUpgradeLevel, 1);
  EXPECT_EQ(ReadBack(Torso, 4).numberOfCellHit_ToThisNode, from.nodedataToSave.numberOfCellHit_ToThisNode);
  EXPECT_EQ(Stored("nodedata_Head_8"), "");  // unchanged nodes are not written

  // A flush from another thread (the system's event thread) leaves game state alone.
  to.OnCellHitToThisNode();
  // The join ends the other thread's flush before the store is read. With one arrival already
  // flushed, the direct hit makes 2 in memory while the store still says 1, and only the flush on
  // the test's own thread brings them level.
  std::thread([] { Platform::Prefs::Flush(); }).join();
  EXPECT_EQ(ReadBack(Head, 7).numberOfCellHit_ToThisNode + 1, to.nodedataToSave.numberOfCellHit_ToThisNode);
  Platform::Prefs::Flush();
  EXPECT_EQ(ReadBack(Head, 7).numberOfCellHit_ToThisNode, to.nodedataToSave.numberOfCellHit_ToThisNode);
}

}  // namespace
}  // namespace Velmora::Testing
