/*
 * Runs one named NodeEditor operation over a scene and saves the result in place. The scene is
 * built into a temporary world, the matching editors are gathered, RunOne turns the command name
 * into a method call on each, and the object tree is then serialised over the file it came from.
 * Writing comes last, so a run that stops earlier, on a bad name, no matching editor or an
 * exception, leaves the scene file as it was.
 */
#include "network/editor/NetworkDesignerCommand.h"

#include <exception>
#include <memory>
#include <vector>

#include "network/editor/NodeEditor.h"
#include "platform/Assets.h"
#include "platform/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"

namespace Velmora {
namespace {

// Returns false only for an unknown name. Problems found by AssignOrganImage are added to the
// output but still count as a run, so the scene is written with the parts that could be wired.
bool RunOne(NodeEditor& editor, const std::string& command, std::string& output) {
  if (command == "AssignUniqurId") {
    editor.AssignUniqurId();
  } else if (command == "CreateEmptyparent") {
    editor.CreateEmptyparent();
  } else if (command == "AssignUniqueIdToBodyPart") {
    editor.AssignUniqueIdToBodyPart();
  } else if (command == "AssignOrganImage") {
    for (const std::string& problem : editor.AssignOrganImage()) output += problem + "\n";
  } else if (command == "CheckOrganImage") {
    editor.CheckOrganImage();
  } else if (command == "increaseIndex") {
    editor.increaseIndex();
  } else if (command == "DeacreseIndex") {
    editor.DeacreseIndex();
  } else {
    return false;
  }
  return true;
}

}  // namespace

DesignerResult RunNetworkCommand(const std::filesystem::path& assetsRoot,
                                 const std::string& command, const std::string& sceneAsset,
                                 const std::string& editorPath) {
  DesignerResult result;
  Platform::Assets::SetRoot(assetsRoot);
  std::unique_ptr<Platform::PrefsStore> store = Platform::PrefsStore::InMemory();
  Platform::Prefs::Install(store.get());
  try {
    Platform::ScopedWorld scoped;
    nlohmann::ordered_json document = Platform::SceneFile::Read(sceneAsset);
    const std::string sceneName = document.value("name", std::string("Scene"));
    std::vector<Platform::GameObject*> objects =
        Platform::SceneFile::Build(scoped.world(), document, sceneAsset);
    // The editors are collected first and run afterwards, because CreateEmptyparent adds objects
    // to the world and would otherwise do so while ForEach is still walking it.
    std::vector<NodeEditor*> editors;
    scoped->ForEach<NodeEditor>(
        [&](NodeEditor& editor) {
          if (editorPath.empty() || editor.gameObject().Path() == editorPath)
            editors.push_back(&editor);
        },
        true);
    if (editors.empty()) {
      result.exitCode = 2;
      result.output = sceneAsset + ": no NodeEditor" +
                      (editorPath.empty() ? std::string() : " at " + editorPath) + "\n";
      return result;
    }
    for (NodeEditor* editor : editors) {
      // An unknown name is refused at the first editor, before anything has changed, and the
      // return skips the write.
      if (!RunOne(*editor, command, result.output)) {
        result.exitCode = 2;
        result.output = "unknown network command '" + command +
                        "' (AssignUniqurId, CreateEmptyparent, AssignUniqueIdToBodyPart, "
                        "AssignOrganImage, CheckOrganImage, increaseIndex, DeacreseIndex)\n";
        return result;
      }
    }
    const std::filesystem::path file = Platform::Assets::Path(sceneAsset);
    if (!Platform::SceneFile::Write(file, Platform::SceneFile::ToJson(sceneName, objects))) {
      result.exitCode = 2;
      result.output += file.string() + ": cannot be written\n";
      return result;
    }
    result.output += command + " on " + std::to_string(editors.size()) + " NodeEditor(s); wrote " +
                     file.string() + "\n";
  } catch (const std::exception& error) {
    result.exitCode = 2;
    result.output = std::string(error.what()) + "\n";
  }
  Platform::Prefs::Install(nullptr);
  return result;
}

}  // namespace Velmora
