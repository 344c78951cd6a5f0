// velmora_designer: the level designer's commands on the assets folder, run by hand
// outside play. The same code the game links.
//
//   velmora_designer [--assets DIR] growth UpdateData [REGION|all]
//   velmora_designer [--assets DIR] growth UpdateFactData
//   velmora_designer [--assets DIR] growth AssignUniqId [REGION|all]
#include <cstdio>
#include <string>
#include <vector>

#include "growth/editor/GrowthImportCommand.h"

namespace {

constexpr const char* kUsage =
    "usage: velmora_designer [--assets DIR] growth UpdateData [REGION|all]\n"
    "       velmora_designer [--assets DIR] growth UpdateFactData\n"
    "       velmora_designer [--assets DIR] growth AssignUniqId [REGION|all]\n"
    "REGION: Head, Torso, LeftHand, RightHand, LeftLeg or RightLeg (default all).\n"
    "Exit codes: 0 done, 2 bad usage or a bad table/file (nothing written).\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string assets = VELMORA_SOURCE_ASSETS;
  if (args.size() >= 2 && args[0] == "--assets") {
    assets = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2 || args.size() > 3 || args[0] != "growth") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string region = args.size() == 3 ? args[2] : "all";
  Velmora::DesignerResult result = Velmora::RunGrowthOperation(assets, args[1], region);
  std::fputs(result.output.c_str(), result.exitCode == 0 ? stdout : stderr);
  return result.exitCode;
}
