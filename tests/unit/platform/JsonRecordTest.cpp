/*
 * Turns records into JSON text and back, and checks both the exact text and the values read. The
 * sample types cover enums, nested lists, defaults and the two macros that list a record's
 * members. Reading is all or nothing: missing members get their defaults, while text that does not
 * fit leaves the target as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace Velmora::Platform {
namespace {

// Written to JSON as these integers, so renumbering them changes what existing text means.
enum class Region { None = 0, Head = 1, Torso = 2 };

// Members deliberately out of alphabetical order.
struct Link {
  int targetId = 0;
  Region region = Region::None;
  float time = 0;
  bool operator==(const Link&) const = default;
  // The order of this list is the order in the text. A writer that sorted by name would put region
  // before targetId and fail the first test.
  VELMORA_JSON_RECORD(Link, targetId, region, time)
};

struct NodeRecord {
  std::vector<Link> links;
  int upgradeLevel = 0;
  std::string label = "unnamed";
  std::vector<std::vector<Link>> history;
  bool operator==(const NodeRecord&) const = default;
  VELMORA_JSON_RECORD(NodeRecord, links, upgradeLevel, label, history)
};

struct Save {
  std::vector<NodeRecord> nodes;
  Region last = Region::Head;
  bool operator==(const Save&) const = default;
};
// Goes after the struct at namespace scope and leaves the struct itself without a macro.
VELMORA_JSON_RECORD_NON_INTRUSIVE(Save, nodes, last)

TEST(JsonRecord, MembersComeOutInDeclarationOrderWithEnumsAsIntegers) {
  const NodeRecord record{{{7, Region::Torso, 0.5f}}, 2, "x", {}};
  EXPECT_EQ(ToJsonText(record),
            R"({"links":[{"targetId":7,"region":2,"time":0.5}],"upgradeLevel":2,"label":"x",)"
            R"("history":[]})");
  EXPECT_EQ(ToJsonText(Save{{}, Region::Torso}), R"({"nodes":[],"last":2})");
}

TEST(JsonRecord, NestedListsOfRecordsRoundTrip) {
  const Save save{{NodeRecord{{{1, Region::Head, 0.25f}, {4, Region::Torso, 3.0f}},
                              1,
                              "等级",
                              {{}, {{9, Region::None, 1.5f}}}},
                   NodeRecord{}},
                  Region::Torso};
  // Starts with last at Head while the saved value is Torso, so equality needs a real read.
  Save read;
  ASSERT_TRUE(FromJsonText(ToJsonText(save), read));
  EXPECT_EQ(read, save);
}

TEST(JsonRecord, MissingMembersTakeTheRecordDefaults) {
  NodeRecord read;
  // Set to 9 to show that a missing member is put back to its default of 0 instead of keeping the
  // old value.
  read.upgradeLevel = 9;
  ASSERT_TRUE(FromJsonText(R"({"links":[{"targetId":3}],"extra":true})", read));
  EXPECT_EQ(read, (NodeRecord{{{3, Region::None, 0}}, 0, "unnamed", {}}));
}

TEST(JsonRecord, BadTextFailsWithoutTouchingTheRecord) {
  // Every member differs from its default, so both a partial read and a reset to defaults would
  // show.
  const NodeRecord sentinel{{{5, Region::Head, 1}}, 2, "kept", {}};
  for (const char* text :
       {"", "not json", R"({"upgradeLevel":)", "[1,2]", "7", R"({"upgradeLevel":"high"})",
        R"({"links":[{"targetId":"x"}]})", R"({"links":{"targetId":1}})"}) {
    SCOPED_TRACE(text);
    NodeRecord read = sentinel;
    EXPECT_FALSE(FromJsonText(text, read));
    EXPECT_EQ(read, sentinel);
  }
}

TEST(JsonRecord, InvalidUtf8IsWrittenWithoutThrowing) {
  NodeRecord record;
  record.label = "bad \xff byte";
  NodeRecord read;
  ASSERT_TRUE(FromJsonText(ToJsonText(record), read));
  // The byte 0xFF cannot occur in UTF-8. It comes back as U+FFFD, the replacement character, whose
  // encoding is these three bytes.
  EXPECT_EQ(read.label, "bad \xEF\xBF\xBD byte");
}

}  // namespace
}  // namespace Velmora::Platform
