// velmora_designer: the level designer's commands on the assets folder, run by hand
// outside play. The same code the game links.
//
//   velmora_designer [--assets DIR] growth UpdateData [REGION|all]
//   velmora_designer [--assets DIR] growth UpdateFactData
//   velmora_designer [--assets DIR] growth AssignUniqId [REGION|all]
//   velmora_designer [--assets DIR] network COMMAND [SCENE [OBJECT_PATH]]
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "growth/editor/GrowthImportCommand.h"
#include "network/editor/NetworkDesignerCommand.h"
#include "platform/scene/PlatformComponents.h"

namespace {

constexpr const char* kUsage =
    "usage: velmora_designer [--assets DIR] growth UpdateData [REGION|all]\n"
    "       velmora_designer [--assets DIR] growth UpdateFactData\n"
    "       velmora_designer [--assets DIR] growth AssignUniqId [REGION|all]\n"
    "       velmora_designer [--assets DIR] network COMMAND [SCENE [OBJECT_PATH]]\n"
    "COMMAND: AssignUniqurId, CreateEmptyparent, AssignUniqueIdToBodyPart, AssignOrganImage,\n"
    "         CheckOrganImage, increaseIndex or DeacreseIndex, run on every NodeEditor of\n"
    "         SCENE (default scenes/GamePlay.json), or on the one at OBJECT_PATH.\n"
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
  Velmora::DesignerResult result;
  if (args.size() >= 2 && args.size() <= 3 && args[0] == "growth") {
    result = Velmora::RunGrowthOperation(assets, args[1], args.size() == 3 ? args[2] : "all");
  } else if (args.size() >= 2 && args.size() <= 4 && args[0] == "network") {
    Velmora::Platform::RegisterPlatformComponents();
    Velmora::App::RegisterGameComponents();
    result = Velmora::RunNetworkCommand(assets, args[1],
                                        args.size() >= 3 ? args[2] : "scenes/GamePlay.json",
                                        args.size() == 4 ? args[3] : "");
  } else {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::fputs(result.output.c_str(), result.exitCode == 0 ? stdout : stderr);
  return result.exitCode;
}
