// Scene files: object trees with their components' fields, as JSON.
//
//   { "name": "GamePlay",
//     "objects": [
//       { "name": "4", "tag": "Untagged", "layer": 0, "active": true,
//         "transform": { "position": [0.8, 3.1, 0], "rotation": 0, "scale": [1, 1, 1] },
//         "components": [ { "type": "BodyPart", "uniqueId": 4,
//                           "listOfNeighbour": ["/Body/Head/3"] } ],
//         "children": [ ... ] },
//       { "template": "templates/LockedPart.json", "name": "5",
//         "transform": { "position": [1, 2, 0] } } ] }
//
// Every key of an object entry is optional except "name" (defaults: tag "Untagged",
// layer 0, active, identity transform). An entry with "template" instantiates that
// template there; "name", "active" and "transform" (each of position, rotation, scale
// on its own) override the template's root. References are object paths from the
// file's top-level objects, resolved when the whole file is built; a path not found in
// the file is looked up in the world. Templates are the same format with one object.
// Bad data throws SceneFileError naming the file, the object path and the field.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/SceneFileError.h"

namespace Velmora::Platform {

class GameObject;
class ObjectTemplate;
class Transform;
class World;

namespace SceneFile {

// Parses assets/<assetPath>. Throws SceneFileError (missing file, bad JSON).
nlohmann::ordered_json Read(std::string_view assetPath);
// Parses a file given by its own path (designer tools).
nlohmann::ordered_json ReadPath(const std::filesystem::path& file);

// Builds the document's objects in `world` (under `parent`, or as roots), resolves the
// references, then runs Awake/OnEnable. `label` names the document in messages.
// On an error nothing of the document is left in the world.
std::vector<GameObject*> Build(World& world, const nlohmann::ordered_json& document,
                               std::string_view label, Transform* parent = nullptr);
// Builds a template's tree under `parent` (at `localPosition` when given) and runs its
// hooks. Throws SceneFileError on bad content; World::Instantiate is the frame-safe form.
GameObject& Instantiate(World& world, const ObjectTemplate& objectTemplate, Transform* parent,
                        const Vec3* localPosition);

// Read + Build.
std::vector<GameObject*> Load(World& world, std::string_view assetPath);

// One object entry (with its subtree); template instances are written as references.
nlohmann::ordered_json ObjectToJson(const GameObject& object);
// A whole document with these top-level objects.
nlohmann::ordered_json ToJson(std::string_view sceneName, const std::vector<GameObject*>& objects);
// Writes the document, indented, replacing the file through a temporary so a failed
// write never leaves half a file. Returns false (with a log line) on failure.
bool Write(const std::filesystem::path& file, const nlohmann::ordered_json& document);

}  // namespace SceneFile

}  // namespace Velmora::Platform
