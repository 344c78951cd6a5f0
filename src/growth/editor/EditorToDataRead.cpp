/*
 * Turns comma-separated text into growth and fact records held in memory, and numbers the skills
 * of a region. Both imports cut the text into lines and then fields with Split, and stop at the
 * first bad row with a result that names the file and line. The caller sets the public fields an
 * operation uses before calling it; a missing target record is an error for the imports, while the
 * numbering then does nothing.
 */
#include "growth/editor/EditorToDataRead.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace Velmora {
namespace {

std::vector<std::string> Split(std::string_view text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(at, start);
    // Empty parts are kept, so "a,,b" gives three fields and an empty text gives one empty part;
    // the result never has zero entries. A length of npos takes the rest of the text.
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

ImportResult Failed(const TextAsset& file, int line, const std::string& what) {
  ImportResult result;
  result.ok = false;
  result.line = line;
  // The line index is 0-based and shown 1-based: index 4 reads "name:5: what". A negative index
  // leaves the number out.
  result.error = file.name + (line >= 0 ? ":" + std::to_string(line + 1) : std::string()) +
                 ": " + what;
  return result;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

bool ParseTableInt(const std::string& field, int& out) {
  std::size_t begin = 0, end = field.size();
  while (begin < end && IsBlank(field[begin])) ++begin;
  while (end > begin && IsBlank(field[end - 1])) --end;
  // from_chars takes a minus sign but rejects a plus, so the plus is skipped by hand.
  if (begin < end && field[begin] == '+') ++begin;
  if (begin == end) return false;
  const char* first = field.data() + begin;
  const char* last = field.data() + end;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole field must be used up: "12a" fails, as does a number too large for int. On failure
  // the caller's value stays untouched.
  if (ec != std::errc() || ptr != last) return false;
  out = value;
  return true;
}

ImportResult EditorToDataRead::UpdateData() {
  if (!obj) return Failed(textFile, -1, "no growth data to fill");
  const std::vector<std::string> lines = Split(textFile.text, '\n');
  obj->subOrgandataList.clear();
  for (int line = kFirstDataLine; line <= kLastDataLine && line < static_cast<int>(lines.size());
       ++line) {
    const std::vector<std::string> fields = Split(lines[line], ',');
    if (fields.size() < 6) {
      return Failed(textFile, line,
                    "a row needs at least 6 comma-separated fields, this one has " +
                        std::to_string(fields.size()));
    }
    if (!fields[1].empty()) {
      SubOrganData subOrgan;
      subOrgan.SubOrganName = fields[1];
      obj->subOrgandataList.push_back(std::move(subOrgan));
    }
    // Guards the back() call below. It can only trigger on the first data row, since each later
    // row finds the sub-organ an earlier one added.
    if (obj->subOrgandataList.empty()) {
      return Failed(textFile, line, "the first data row must name a sub-organ in field 1");
    }
    SkillData skill;
    if (!ParseTableInt(fields[4], skill.uniqueId)) {
      return Failed(textFile, line, "field 4 (the skill id) is not an integer: '" + fields[4] + "'");
    }
    // Checked per row, before the loop indexes both lists. Values beyond those the loop reads are
    // ignored.
    if (percentageList.size() < 4 || numOfNuronTohit.size() < 4) {
      return Failed(textFile, line, "percentageList and numOfNuronTohit need four values each");
    }
    skill.SkillName = fields[5];
    skill.DNA_RewardValue = 4;
    for (int k = 0; k < SkillData::kMilestones; ++k) {
      skill.skillProgress[k].numberOfCellToHit = numOfNuronTohit[k];
      skill.skillProgress[k].percentage = static_cast<float>(percentageList[k]);
    }
    obj->subOrgandataList.back().skillList.push_back(std::move(skill));
  }
  return {};
}

ImportResult EditorToDataRead::UpdateFactData() {
  if (!factData) return Failed(factTextFile, -1, "no fact data to fill");
  const std::vector<std::string> lines = Split(factTextFile.text, '\n');
  if (lines.size() < 2) return {};
  for (int line = 1; line < static_cast<int>(lines.size()); ++line) {
    const std::vector<std::string> fields = Split(lines[line], ',');
    if (fields.size() < 2) {
      return Failed(factTextFile, line, "a fact line needs at least 2 comma-separated fields");
    }
    if (!fields[1].empty()) factData->listOfFact.push_back(fields[1]);
  }
  return {};
}

void EditorToDataRead::AssignUniqId() {
  if (!organData) return;
  // The count runs on across sub-organs: two skills followed by three get 1, 2 and then 3, 4, 5.
  // Existing ids are overwritten, so reordering skills and running this again changes which id a
  // skill has.
  int next = 1;
  for (SubOrganData& subOrgan : organData->subOrgandataList) {
    for (SkillData& skill : subOrgan.skillList) skill.uniqueId = next++;
  }
}

}  // namespace Velmora
