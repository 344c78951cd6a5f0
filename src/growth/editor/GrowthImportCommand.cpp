/*
 * Runs a designer operation over files in an assets folder and reports the outcome as an exit code
 * and text. RunGrowthOperation reads the import list, loads the records and tables it names, lets
 * an EditorToDataRead work on them in memory, and queues the resulting texts. The queue is written
 * only after the last region has been processed. Helpers signal trouble by throwing Failure, which
 * is caught in one place and becomes exit code 2.
 */
#include "growth/editor/GrowthImportCommand.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/OrganOfBody.h"
#include "growth/DesignDataFile.h"
#include "growth/editor/EditorToDataRead.h"

namespace Velmora {
namespace {

namespace fs = std::filesystem;

// Deliberately separate from std::exception: when ReadFile throws one inside ReadRecord's try
// block, the handler there does not catch it and the message passes through unchanged.
struct Failure {
  std::string message;
};

std::string ReadFile(const fs::path& file) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on some platforms and only fail on reading, so it is
  // ruled out first. The error_code form keeps the check itself from throwing.
  if (fs::is_directory(file, ec)) throw Failure{file.string() + ": is a folder, not a file"};
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure{file.string() + ": cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Editors end a file with a line feed; the import would read the empty line after it as
// a bad row, so one final line feed is not part of the table.
TextAsset ReadTable(const fs::path& root, const std::string& name) {
  TextAsset table{name, ReadFile(root / name)};
  // Only one line feed is dropped. A second one leaves an empty line, which has a single field and
  // is rejected if the import reads it as a row.
  if (!table.text.empty() && table.text.back() == '\n') table.text.pop_back();
  return table;
}

// With mayBeMissing, an absent file yields a default record, which lets a first import create its
// target. Without it, the absent file becomes a Failure from ReadFile.
template <class Record>
Record ReadRecord(const fs::path& root, const std::string& name, bool mayBeMissing) {
  Record record;
  std::error_code ec;
  if (mayBeMissing && !fs::exists(root / name, ec)) return record;
  try {
    DesignDataFile::ReadText(ReadFile(root / name), name, record);
  } catch (const std::exception& error) {
    throw Failure{error.what()};
  }
  return record;
}

struct RegionEntry {
  OrganOfBody organType = OrganOfBody::None;
  std::string table, data;
  std::vector<int> percentageList, numOfNuronTohit;
};

struct ImportList {
  std::vector<RegionEntry> regions;
  std::string factTable, factData;
};

ImportList ReadImportList(const fs::path& root) {
  const std::string name = "tables/growth_import.json";
  // The last argument turns parse exceptions off, so bad syntax comes back as a discarded value
  // and is reported by the check below.
  nlohmann::json json = nlohmann::json::parse(ReadFile(root / name), nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw Failure{name + ": not a JSON object"};
  ImportList list;
  // at() throws on a missing key and get() on a wrong type; one handler turns both into a message
  // that starts with the list's name.
  try {
    for (const auto& r : json.at("regions")) {
      RegionEntry entry;
      entry.organType = static_cast<OrganOfBody>(r.at("organType").get<int>());
      entry.table = r.at("table").get<std::string>();
      entry.data = r.at("data").get<std::string>();
      entry.percentageList = r.at("percentageList").get<std::vector<int>>();
      entry.numOfNuronTohit = r.at("numOfNuronTohit").get<std::vector<int>>();
      list.regions.push_back(std::move(entry));
    }
    list.factTable = json.at("facts").at("table").get<std::string>();
    list.factData = json.at("facts").at("data").get<std::string>();
  } catch (const nlohmann::json::exception& error) {
    throw Failure{name + ": " + error.what()};
  }
  return list;
}

// Pairs sub-organs by exact name, each old one used at most once, so repeated names match in
// order: old entries "A" with ids 3 and 7 give the first new "A" 3 and the second 7. A renamed or
// new sub-organ finds no partner and keeps its defaults.
void CarryDesignerFields(const HumanGrowthData& before, HumanGrowthData& after) {
  std::vector<bool> used(before.subOrgandataList.size(), false);
  for (SubOrganData& subOrgan : after.subOrgandataList) {
    for (std::size_t i = 0; i < before.subOrgandataList.size(); ++i) {
      const SubOrganData& old = before.subOrgandataList[i];
      if (used[i] || old.SubOrganName != subOrgan.SubOrganName) continue;
      used[i] = true;
      subOrgan.uniqueId = old.uniqueId;
      subOrgan.subOrganSprite = old.subOrganSprite;
      break;
    }
  }
}

// Writes beside the target and renames over it, so a file is old or new, never half.
void WriteWhole(const fs::path& file, const std::string& text) {
  const fs::path temporary = file.string() + ".tmp";
  {
    // The enclosing block closes the stream before the rename, which some platforms refuse on an
    // open file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing pushes the buffered text out now, so a failed write is noticed while the target is
    // still the old file.
    if (!out.flush()) throw Failure{temporary.string() + ": cannot be written"};
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) throw Failure{file.string() + ": cannot be replaced: " + ec.message()};
}

bool Selected(const RegionEntry& entry, const std::string& region) {
  return region == "all" || OrganName(entry.organType) == region;
}

}  // namespace

DesignerResult RunGrowthOperation(const fs::path& root, const std::string& operation,
                                  const std::string& region) {
  DesignerResult result;
  try {
    const ImportList list = ReadImportList(root);
    // Finished texts wait here, so a bad table in the last region leaves the files of the earlier
    // regions alone.
    std::vector<std::pair<fs::path, std::string>> writes;
    if (operation == "UpdateFactData") {
      // Loaded before the import because UpdateFactData appends to the facts already present.
      FactData facts = ReadRecord<FactData>(root, list.factData, true);
      EditorToDataRead tool;
      tool.factData = &facts;
      tool.factTextFile = ReadTable(root, list.factTable);
      if (ImportResult r = tool.UpdateFactData(); !r.ok) throw Failure{r.error};
      writes.emplace_back(root / list.factData, FactDataText(facts));
    } else if (operation == "UpdateData" || operation == "AssignUniqId") {
      bool any = false;
      for (const RegionEntry& entry : list.regions) {
        if (!Selected(entry, region)) continue;
        any = true;
        HumanGrowthData data =
            ReadRecord<HumanGrowthData>(root, entry.data, operation == "UpdateData");
        EditorToDataRead tool;
        if (operation == "UpdateData") {
          // Copied before the import empties the list; the old ids and icons would be lost by the
          // time they are carried over.
          const HumanGrowthData before = data;
          tool.obj = &data;
          tool.textFile = ReadTable(root, entry.table);
          tool.percentageList = entry.percentageList;
          tool.numOfNuronTohit = entry.numOfNuronTohit;
          if (ImportResult r = tool.UpdateData(); !r.ok) throw Failure{r.error};
          CarryDesignerFields(before, data);
        } else {
          tool.organData = &data;
          tool.AssignUniqId();
        }
        writes.emplace_back(root / entry.data, HumanGrowthDataText(data));
      }
      // A misspelt region name is an error rather than a successful run that writes nothing.
      if (!any) throw Failure{"no region named '" + region + "' in tables/growth_import.json"};
    } else {
      throw Failure{"unknown growth operation '" + operation +
                    "' (UpdateData, UpdateFactData or AssignUniqId)"};
    }
    for (const auto& [file, text] : writes) {
      WriteWhole(file, text);
      result.output += "wrote " + file.string() + "\n";
    }
  } catch (const Failure& failure) {
    result.exitCode = 2;
    result.output = failure.message + "\n";
  }
  return result;
}

}  // namespace Velmora
