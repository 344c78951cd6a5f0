/*
 * Converts a node's record to JSON text and back, and builds the key it is stored under. Writing
 * appends the members by hand into one string. Reading goes through three stages in a fixed order:
 * parsing, a check of types and ranges, and a repair of values that fit their type but not the
 * game. A failure in the first two gives up the whole record, while the third changes single
 * members and still counts as a read.
 */
#include "network/NodedataToSave.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Velmora {

namespace {

using Json = Platform::Json;

// The library converts any number to any arithmetic type without a range check, so every
// member is checked against its field before the record is taken from the document.
bool FitsInt(const Json& value) {
  // Tested first because the library also reports an unsigned number as an integer, and reading a
  // huge one as int64 would wrap to a negative value. As an example, 3000000000 is above
  // 2147483647 and is refused; 5.0 is a float to the library and fails both tests.
  if (value.is_number_unsigned()) {
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  }
  if (value.is_number_integer()) {
    const std::int64_t n = value.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
  }
  return false;
}

bool FitsFloat(const Json& value) {
  if (!value.is_number()) return false;
  if (!value.is_number_float()) return true;  // any integer fits a float's range
  const double d = value.get<double>();
  // A double can be finite and still too large for a float: 1e39 is refused here, since FLT_MAX is
  // about 3.4e38.
  return std::isfinite(d) && std::fabs(d) <= FLT_MAX;
}

// Checks `member` of `object` if present (absent members take their defaults).
template <class Check>
bool MemberFits(const Json& object, const char* member, Check check, std::string& problem) {
  // `problem` is written only on failure, so one string can be passed through a chain of checks
  // and keeps the first complaint.
  const auto found = object.find(member);
  if (found == object.end() || check(*found)) return true;
  problem = std::string("\"") + member + "\" has the wrong type or is out of range";
  return false;
}

bool ListFits(const Json& object, const char* member, std::string& problem) {
  const auto found = object.find(member);
  if (found == object.end()) return true;
  if (!found->is_array()) {
    problem = std::string("\"") + member + "\" is not a list";
    return false;
  }
  for (const Json& entry : *found) {
    if (!entry.is_object()) {
      problem = std::string("\"") + member + "\" holds an entry that is not an object";
      return false;
    }
    if (!MemberFits(entry, "uniqueId", FitsInt, problem) ||
        !MemberFits(entry, "timeRef", FitsFloat, problem) ||
        !MemberFits(entry, "nodePlace", FitsInt, problem)) {
      // Puts the list's name in front of the member's complaint, giving: an entry of
      // "listOfPrimaryUniqueIds": "timeRef" has the wrong type or is out of range.
      problem = std::string("an entry of \"") + member + "\": " + problem;
      return false;
    }
  }
  return true;
}

bool ShapeFits(const Json& json, std::string& problem) {
  // The library's find gives end() on a value that is not an object, so without this test the text
  // 7 would pass as a record with all its members absent.
  if (!json.is_object()) {
    problem = "is not a JSON object";
    return false;
  }
  // The chain stops at the first check that fails, so `problem` describes one fault even if
  // several members are bad.
  return ListFits(json, "listOfPrimaryUniqueIds", problem) &&
         ListFits(json, "listOfSecondaryUniqueIds", problem) &&
         MemberFits(json, "currentUpgradeLevel", FitsInt, problem) &&
         MemberFits(json, "numberOfCellHit_ToThisNode", FitsFloat, problem) &&
         MemberFits(json, "currentMessge", FitsInt, problem) &&
         MemberFits(json, "claimButtonStatus", FitsInt, problem);
}

void Append(std::string& problems, const std::string& problem) {
  if (!problems.empty()) problems += "; ";
  problems += problem;
}

// Values the game never stores, brought back to the nearest one it does.
std::string Repair(NodedataToSave& record) {
  constexpr int kLastMessageStep = 5;  // the growth skill's step after its last message
  std::string problems;
  // The stored value is copied before the clamp so the message can show both: level 7 gives
  // "upgrade level 7 read as 2".
  const int level = record.currentUpgradeLevel;
  if (level < 0 || level > NodedataToSave::kMaxUpgradeLevel) {
    record.currentUpgradeLevel = std::clamp(level, 0, NodedataToSave::kMaxUpgradeLevel);
    Append(problems, "upgrade level " + std::to_string(level) + " read as " +
                         std::to_string(record.currentUpgradeLevel));
  }
  const int status = static_cast<int>(record.claimButtonStatus);
  if (status < static_cast<int>(SkillClaimStatus::None) ||
      status > static_cast<int>(SkillClaimStatus::Claimed)) {
    const int nearest = std::clamp(status, static_cast<int>(SkillClaimStatus::None),
                                   static_cast<int>(SkillClaimStatus::Claimed));
    record.claimButtonStatus = static_cast<SkillClaimStatus>(nearest);
    Append(problems, "claim state " + std::to_string(status) + " read as " + std::to_string(nearest));
  }
  const int step = record.currentMessge;
  if (step < 0 || step > kLastMessageStep) {
    record.currentMessge = std::clamp(step, 0, kLastMessageStep);
    Append(problems, "message step " + std::to_string(step) + " read as " +
                         std::to_string(record.currentMessge));
  }
  // Written as a negated >= so that NaN, which fails the comparison, is reset as well.
  if (!(record.numberOfCellHit_ToThisNode >= 0)) {
    record.numberOfCellHit_ToThisNode = 0;
    Append(problems, "negative cell count read as 0");
  }
  return problems;
}

void AppendInt(std::string& out, long long value) {
  // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
  // room. It writes no terminating zero, hence the length taken from the end pointer.
  char buffer[24];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

// Floats are stored widened to double, in the JSON library's own shortest form.
void AppendFloat(std::string& out, float value) {
  const double wide = value;
  // The library's to_chars needs a finite number, and JSON has no form for infinity or NaN. A
  // finite 0.1f comes out as 0.10000000149011612, the shortest text of the widened value.
  if (!std::isfinite(wide)) {
    out += "null";
    return;
  }
  char buffer[64];
  const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, wide);
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

// The name is written without escaping, so it must be a plain key; an empty list gives [].
void AppendList(std::string& out, const char* name, const std::vector<CellTimingInfo>& list) {
  out += '"';
  out += name;
  out += "\":[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"uniqueId\":";
    AppendInt(out, list[i].uniqueId);
    out += ",\"timeRef\":";
    AppendFloat(out, list[i].timeRef);
    out += ",\"nodePlace\":";
    AppendInt(out, static_cast<long long>(list[i].nodePlace));
    out += '}';
  }
  out += ']';
}

}  // namespace

void WriteNodeRecord(const NodedataToSave& record, std::string& out) {
  // Members follow in the order VELMORA_JSON_RECORD lists them, without spaces. A member added to
  // that list must be written here too, or it takes its default when the text is read back.
  out.clear();
  out += '{';
  AppendList(out, "listOfPrimaryUniqueIds", record.listOfPrimaryUniqueIds);
  out += ',';
  AppendList(out, "listOfSecondaryUniqueIds", record.listOfSecondaryUniqueIds);
  out += ",\"currentUpgradeLevel\":";
  AppendInt(out, record.currentUpgradeLevel);
  out += ",\"numberOfCellHit_ToThisNode\":";
  AppendFloat(out, record.numberOfCellHit_ToThisNode);
  out += ",\"currentMessge\":";
  AppendInt(out, record.currentMessge);
  out += ",\"claimButtonStatus\":";
  AppendInt(out, static_cast<long long>(record.claimButtonStatus));
  out += '}';
}

void NodedataToSave::IncreaseUpgradeLevel() {
  // A node at level 2 stays there: min(3, 2) is 2.
  currentUpgradeLevel = std::min(currentUpgradeLevel + 1, kMaxUpgradeLevel);
}

std::string NodeRecordKey(OrganOfBody region, int uniqueId) {
  // Changing the prefix, the separator or a region's name changes the key, and records saved under
  // the old one are no longer found.
  std::string key = "nodedata_";
  key += OrganName(region);
  key += '_';
  key += std::to_string(uniqueId);
  return key;
}

bool ReadNodeRecord(std::string_view text, NodedataToSave& out, std::string* problem) {
  std::string found;
  bool read = false;
  try {
    // With exceptions off, malformed text comes back as a discarded value instead of a throw.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
      found = "is not JSON";
    } else if (ShapeFits(json, found)) {
      // Built and repaired in a local, then moved out, so an exception midway cannot leave `out`
      // half filled.
      NodedataToSave record = json.get<NodedataToSave>();
      found = Repair(record);
      out = std::move(record);
      read = true;
    }
  } catch (const std::exception& e) {
    // Only an exhausted allocator or a library fault gets here; the record stays default.
    found = std::string("could not be read: ") + e.what();
  }
  // A failed read also wipes whatever a reused `out` held before the call.
  if (!read) out = NodedataToSave{};
  if (problem) *problem = std::move(found);
  return read;
}

}  // namespace Velmora
