// Any text given to the growth and fact table import: it never crashes, keeps at most
// 52 skills each with four milestones, and a refusal names the file and a line that
// exists.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "growth/editor/EditorToDataRead.h"

namespace {

// Feeds one input to a single EditorToDataRead twice, as a growth table and as a fact table, and
// checks what each import leaves in the object the tool points to. What was imported is checked
// after a refusal too. A failed check prints its text and aborts, so the fuzzer reports a crash.
void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "GrowthTableFuzz: %s\n", what);
  std::abort();
}

// Newlines plus one, so "a\nb\n" gives 3: the empty piece after the last newline counts too.
std::size_t LineCount(const std::string& text) {
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Velmora;
  const std::string text(reinterpret_cast<const char*>(data), size);

  HumanGrowthData growth;
  growth.subOrgandataList.resize(2);  // emptied by the import
  EditorToDataRead tool;
  tool.obj = &growth;
  tool.textFile = {"growth.csv", text};
  tool.percentageList = {25, 50, 75, 100};
  tool.numOfNuronTohit = {1, 2, 3, 4};
  const ImportResult result = tool.UpdateData();
  std::size_t skills = 0;
  for (const SubOrganData& subOrgan : growth.subOrgandataList) {
    Check(!subOrgan.SubOrganName.empty(), "a sub-organ without a name");
    for (const SkillData& skill : subOrgan.skillList) {
      ++skills;
      Check(skill.skillProgress.size() == 4, "a skill without four milestones");
      // The size check must come first, as index 3 needs four entries; 4 is the last number in
      // numOfNuronTohit.
      Check(skill.skillProgress[3].numberOfCellToHit == 4, "milestones not from the lists");
    }
  }
  Check(skills <= 52, "more than 52 data rows imported");
  if (!result.ok) {
    Check(result.error.rfind("growth.csv:", 0) == 0, "a growth error without its file");
    Check(result.line >= 4 && result.line <= 55 &&
              static_cast<std::size_t>(result.line) < LineCount(text),
          "a growth error on a line outside the data rows");
  }

  FactData facts;
  tool.factData = &facts;
  tool.factTextFile = {"facts.csv", text};
  const ImportResult factResult = tool.UpdateFactData();
  for (const std::string& fact : facts.listOfFact) {
    Check(!fact.empty() && fact.find(',') == std::string::npos &&
              fact.find('\n') == std::string::npos,
          "a fact that is empty or holds a separator");
  }
  if (!factResult.ok) {
    Check(factResult.error.rfind("facts.csv:", 0) == 0, "a fact error without its file");
    Check(factResult.line >= 1 && static_cast<std::size_t>(factResult.line) < LineCount(text),
          "a fact error on a line that does not exist");
  }
  return 0;
}
