// The designer's import of the growth and fact tables into growth design data, and the
// numbering of a region's skills. Run on demand outside play (tools/designer); the game
// never calls it.
//
// Growth table: lines cut at every line feed, nothing trimmed; lines 0-3 are headings,
// 4-55 data rows (at most 52), later lines ignored. A row's fields are cut at every comma
// (no quoting): field 1 starts a sub-organ when not empty, field 4 is the skill id, field
// 5 the skill name; every row adds a skill with the same four milestones. An error stops
// the import at its row, the rows before it kept.
// Fact table: line 0 a heading; every later line needs two fields and adds field 1 when
// it is not empty; the list is not emptied first.
#pragma once

#include <string>
#include <vector>

#include "growth/FactData.h"
#include "growth/HumanGrowthData.h"

namespace Velmora {

// A text asset: its name (for messages) and its whole contents.
struct TextAsset {
  std::string name;
  std::string text;
};

struct ImportResult {
  bool ok = true;
  int line = -1;      // 0-based line of the error, -1 when none or not tied to a line
  std::string error;  // "<file>:<line+1>: <what>", empty when ok
};

class EditorToDataRead {
 public:
  static constexpr int kFirstDataLine = 4;
  static constexpr int kLastDataLine = 55;

  TextAsset textFile;
  HumanGrowthData* obj = nullptr;
  std::vector<int> percentageList;
  std::vector<int> numOfNuronTohit;
  FactData* factData = nullptr;
  TextAsset factTextFile;
  HumanGrowthData* organData = nullptr;

  ImportResult UpdateData();
  ImportResult UpdateFactData();
  void AssignUniqId();
};

// Reads a decimal integer the import's way: blanks around it and a leading sign allowed.
bool ParseTableInt(const std::string& field, int& out);

}  // namespace Velmora
