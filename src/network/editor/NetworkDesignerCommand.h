// The designer command's network operations: loads a scene file into a fresh world (with
// a store in memory, so nothing on disk but the scene is touched), runs one NodeEditor
// command on every NodeEditor of the scene (or the one at an object path), and writes the
// scene back whole. The game's components must be registered first.
#pragma once

#include <filesystem>
#include <string>

#include "growth/editor/GrowthImportCommand.h"

namespace Velmora {

// command: AssignUniqurId, CreateEmptyparent, AssignUniqueIdToBodyPart, AssignOrganImage,
// CheckOrganImage, increaseIndex or DeacreseIndex. sceneAsset: relative to the assets
// folder ("scenes/GamePlay.json"). editorPath: "" for every NodeEditor, else the path of
// the object that carries the one to run ("/Body/Head").
DesignerResult RunNetworkCommand(const std::filesystem::path& assetsRoot,
                                 const std::string& command, const std::string& sceneAsset,
                                 const std::string& editorPath);

}  // namespace Velmora
