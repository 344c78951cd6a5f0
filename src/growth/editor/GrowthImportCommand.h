// The designer command's growth operations on an assets folder: each reads the import
// list (tables/growth_import.json), runs the operation on every named region (or the fact
// table) in memory, and writes the results only when every one succeeded, each file
// replaced whole. Designer-set fields the import leaves at their defaults (sub-organ ids
// and icons) are carried over from the file being replaced, by sub-organ name.
#pragma once

#include <filesystem>
#include <string>

namespace Velmora {

struct DesignerResult {
  int exitCode = 0;     // 0 done, 2 a bad table or file (nothing written)
  std::string output;   // what to print: the files written, or the error
};

// operation: "UpdateData", "UpdateFactData" or "AssignUniqId"; region: a region's name
// ("Head") or "all" (ignored by UpdateFactData).
DesignerResult RunGrowthOperation(const std::filesystem::path& assetsRoot,
                                  const std::string& operation, const std::string& region);

}  // namespace Velmora
