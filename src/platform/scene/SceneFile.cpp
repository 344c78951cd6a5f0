/*
 * Converts between JSON documents and live object trees. Loading parses the text, lets a Builder
 * create the objects depth first while it queues their references, resolves the queue once the
 * whole tree stands, and then runs the activation hooks. A template entry is built by a nested
 * Builder with its own reference scope. Errors travel as SceneFileError, gaining the location at
 * each level, and the objects built so far are destroyed. Saving walks the tree the other way,
 * writing template instances as a path plus overrides, and replaces the target file by a rename.
 */
#include "platform/scene/SceneFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/World.h"

namespace Velmora::Platform::SceneFile {

namespace {

using json = nlohmann::ordered_json;

// Keys such as "_note" or "//why" pass the unknown-key checks for objects, template instances and
// transforms, so designers can annotate an entry.
bool IsComment(const std::string& key) {
  return key.starts_with("_") || key.starts_with("//");
}

json Parse(const std::string& text, const std::string& label) {
  try {
    return json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    throw SceneFileError(label + ": not valid JSON: " + e.what());
  }
}

// Builds one document (a scene, or one template instance) and resolves its references
// against its own top-level objects once everything is built.
class Builder final : public FieldVisitor::RefCodec {
 public:
  Builder(World& world, std::string label, std::vector<std::string> templateChain)
      : world_(world), label_(std::move(label)), chain_(std::move(templateChain)) {}

  const std::vector<GameObject*>& tops() const { return tops_; }

  // Leaves nothing of a failed build in the world (no hook has run yet).
  void DestroyCreated() {
    // Goes through the parallel lists backwards and resolves each id first, so a pointer is not
    // used after its object has gone.
    for (std::size_t i = tops_.size(); i-- > 0;) {
      if (world_.Resolve(ids_[i])) world_.DestroyImmediate(*tops_[i]);
    }
    tops_.clear();
    ids_.clear();
  }

  // parentPath serves error messages: "" with the name "Body" gives "/Body", and its child "Head"
  // gives "/Body/Head". `top` marks entries that references may start from and that DestroyCreated
  // must remove; children are built with false because they hang below one of those.
  GameObject& BuildEntry(const json& entry, Transform* parent, const std::string& parentPath,
                         bool top) {
    if (!entry.is_object()) Fail(parentPath + "/", "an object entry must be a JSON object");
    std::string name = "GameObject";
    if (auto it = entry.find("name"); it != entry.end()) {
      if (!it->is_string()) Fail(parentPath + "/", "\"name\" must be a string");
      name = it->get<std::string>();
    }
    const std::string path = parentPath + "/" + name;
    // Branches off before the key check below, because a template instance accepts a different set
    // of keys.
    if (entry.contains("template")) return BuildTemplateEntry(entry, parent, path, top);

    // An unknown key is an error, so a misspelling such as "childs" stops the load instead of
    // silently losing the subtree.
    for (const auto& [key, value] : entry.items()) {
      static const char* const known[] = {"name",      "tag",        "layer",   "active",
                                          "transform", "components", "children"};
      if (!IsComment(key) &&
          std::find(std::begin(known), std::end(known), key) == std::end(known)) {
        Fail(path, "unknown key \"" + key + "\"");
      }
    }
    GameObject& object = world_.CreateObject(name, parent);
    // Recorded before the steps that can throw, so a failure in a later field, component or child
    // still finds this object for removal.
    if (top) Keep(object);
    FieldVisitor fields(entry, *this, label_ + ": " + path);
    // The locals start from the new object's own values, so a key missing from the entry leaves
    // the default in place.
    std::string tag = object.tag();
    int layer = object.layer();
    bool active = true;
    fields("tag", tag);
    fields("layer", layer);
    fields("active", active);
    object.SetTag(std::move(tag));
    object.SetLayer(layer);
    object.SetActive(active);
    if (auto it = entry.find("transform"); it != entry.end()) ReadTransform(*it, object, path);
    if (auto it = entry.find("components"); it != entry.end()) {
      if (!it->is_array()) Fail(path, "\"components\" must be a list");
      for (const json& c : *it) AddComponent(c, object, path);
    }
    if (auto it = entry.find("children"); it != entry.end()) {
      if (!it->is_array()) Fail(path, "\"children\" must be a list");
      for (const json& child : *it) BuildEntry(child, &object.transform(), path, false);
    }
    return object;
  }

  // Must run after the whole document is built, since a path may name an object that comes later
  // in the file. The document's own objects win over others in the world with the same path. For
  // the world lookup leading slashes are reduced to one, so "Body/Head" and "/Body/Head" both
  // search for "/Body/Head".
  void ResolveReferences() {
    for (PendingRef& ref : pending_) {
      GameObject* target = FindInDocument(ref.path);
      if (!target) {
        std::string_view bare = ref.path;
        while (bare.starts_with('/')) bare.remove_prefix(1);
        target = world_.Find("/" + std::string(bare));
      }
      if (!target) throw SceneFileError(ref.where + ": no object at \"" + ref.path + "\"");
      // A FieldProblem carries just its message, so the place and the path saved with the
      // reference are added here.
      try {
        ref.assign({target, nullptr});
      } catch (const Detail::FieldProblem& problem) {
        throw SceneFileError(ref.where + ": \"" + ref.path + "\": " + problem.message);
      }
    }
    pending_.clear();
  }

  // Called while fields are being read. Null and "" assign an empty reference at once; any other
  // string is queued. The assign callback outlives this call, so what it writes to must still
  // exist when ResolveReferences runs.
  void Read(const json& stored, FieldVisitor::AssignRef assign, const std::string& where) override {
    if (stored.is_null() || (stored.is_string() && stored.get_ref<const std::string&>().empty())) {
      assign({});
      return;
    }
    if (!stored.is_string()) {
      throw Detail::FieldProblem{"expected an object path such as \"/Body/Head/3\", got " +
                                 stored.dump()};
    }
    pending_.push_back({stored.get<std::string>(), std::move(assign), where});
  }

  // An empty target becomes null, which Read turns back into an empty reference.
  json Write(const FieldVisitor::RefTarget& target) override {
    return target.object ? json(target.object->Path()) : json(nullptr);
  }

 private:
  struct PendingRef {
    std::string path;
    FieldVisitor::AssignRef assign;
    std::string where;
  };

  [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
    throw SceneFileError(label_ + ": " + path + ": " + message);
  }

  // Keeps tops_ and ids_ in step: index i in both lists means the same object.
  void Keep(GameObject& object) {
    tops_.push_back(&object);
    ids_.push_back(object.id());
  }

  // Builds the template with its own Builder, then applies this entry's overrides to the finished
  // root. References inside the template are resolved before the root is renamed: a template root
  // "LockedPart" placed as "5" still finds its own "/LockedPart/..." paths, while the enclosing
  // document refers to it as "/5".
  GameObject& BuildTemplateEntry(const json& entry, Transform* parent, const std::string& path,
                                 bool top) {
    const json& source = entry["template"];
    if (!source.is_string()) Fail(path, "\"template\" must be a template path");
    const std::string templatePath = source.get<std::string>();
    for (const auto& [key, value] : entry.items()) {
      if (key != "template" && key != "name" && key != "active" && key != "transform" &&
          !IsComment(key)) {
        Fail(path, "\"" + key + "\" cannot be set on a template instance");
      }
    }
    // The chain holds the templates now being built, so indirect cycles are caught too: if A
    // contains B and B contains A, the chain is [A, B] when A comes up again. Using one template
    // twice side by side is fine, as each nested Builder gets its own copy of the chain.
    if (std::find(chain_.begin(), chain_.end(), templatePath) != chain_.end()) {
      Fail(path, "template \"" + templatePath + "\" includes itself");
    }
    ObjectTemplate objectTemplate;
    try {
      objectTemplate = ObjectTemplate::Load(templatePath);
    } catch (const SceneFileError& e) {
      Fail(path, e.what());
    }
    std::vector<std::string> chain = chain_;
    chain.push_back(templatePath);
    Builder nested(world_, objectTemplate.label(), std::move(chain));
    GameObject* root = nullptr;
    try {
      root = &nested.BuildEntry(objectTemplate.rootEntry(), parent, "", true);
      nested.ResolveReferences();
    } catch (const SceneFileError& e) {
      // The enclosing Builder has not recorded this root yet, so the nested one has to remove what
      // it made.
      nested.DestroyCreated();
      Fail(path, e.what());
    }
    if (top) Keep(*root);
    FieldVisitor overrides(entry, *this, label_ + ": " + path);
    // Starting from the root's current values means an absent override keeps what the template
    // set.
    std::string name = root->name();
    bool active = root->activeSelf();
    overrides("name", name);
    overrides("active", active);
    root->SetName(std::move(name));
    root->SetActive(active);
    if (auto it = entry.find("transform"); it != entry.end()) ReadTransform(*it, *root, path);
    // Makes ObjectToJson save the object as a reference. If the template's root is itself a
    // template entry, the inner path is replaced by this outer one.
    root->SetTemplateSource(templatePath);
    return *root;
  }

  // Reads onto the transform's current values, so an entry with just "position" leaves rotation
  // and scale as the template or the new object had them.
  void ReadTransform(const json& j, GameObject& object, const std::string& path) {
    if (!j.is_object()) Fail(path, "\"transform\" must be an object");
    for (const auto& [key, value] : j.items()) {
      if (key != "position" && key != "rotation" && key != "scale" && !IsComment(key)) {
        Fail(path, "unknown transform key \"" + key + "\"");
      }
    }
    Transform& t = object.transform();
    FieldVisitor fields(j, *this, label_ + ": " + path + ": transform");
    Vec3 position = t.localPosition();
    float rotation = t.localRotation();
    Vec3 scale = t.localScale();
    fields("position", position);
    fields("rotation", rotation);
    fields("scale", scale);
    // A scale with two numbers, such as [2, 3], is a 2D scale and gets z = 1, even where a
    // template had set another z. This has to follow the read above to have the last word.
    if (auto it = j.find("scale"); it != j.end() && it->size() == 2) scale.z = 1;
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
  }

  void AddComponent(const json& entry, GameObject& object, const std::string& path) {
    if (!entry.is_object()) Fail(path, "a component entry must be a JSON object");
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) Fail(path, "a component needs a \"type\"");
    const std::string typeName = type->get<std::string>();
    // Asking the registry first lets the error name the object path and the type before a
    // component is created.
    if (!ComponentRegistry::Instance().Has(typeName)) {
      Fail(path, "unknown component type \"" + typeName + "\"");
    }
    Component* component = object.AddComponent(typeName);
    FieldVisitor fields(entry, *this, label_ + ": " + path + ": " + typeName);
    bool enabled = true;
    fields("enabled", enabled);
    component->SetEnabled(enabled);
    // The component reads its own fields here. Object references among them reach Read on this
    // Builder and stay unset until ResolveReferences.
    component->Fields(fields);
  }

  // Splits off the first segment to pick a top-level object and searches the rest below it:
  // "/Body/Head/3" looks for "Head/3" under the top "Body". When several tops share a name, the
  // search moves on to the next if the first has no such descendant.
  GameObject* FindInDocument(std::string_view path) const {
    while (path.starts_with('/')) path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* top : tops_) {
      if (top->name() != first) continue;
      if (slash == std::string_view::npos) return top;
      if (Transform* found = top->transform().Find(path.substr(slash + 1))) {
        return &found->gameObject();
      }
    }
    return nullptr;
  }

  World& world_;
  std::string label_;
  std::vector<std::string> chain_;  // templates being built, outermost first
  std::vector<GameObject*> tops_;
  std::vector<ObjectId> ids_;
  std::vector<PendingRef> pending_;
};

// Without `full`, a zero rotation and a scale of one are left out because they are the load
// defaults. Template instances need `full`: if the template's root is rotated by 90 and the
// instance by 0, leaving out the 0 would bring back 90 on load.
json TransformToJson(const Transform& t, bool full) {
  json j = json::object();
  Vec3 position = t.localPosition();
  float rotation = t.localRotation();
  Vec3 scale = t.localScale();
  FieldVisitor fields(j);
  fields("position", position);
  if (full || rotation != 0) fields("rotation", rotation);
  if (full || !(scale == Vec3::One())) fields("scale", scale);
  return j;
}

}  // namespace

json Read(std::string_view assetPath) {
  const std::string label(assetPath);
  std::optional<std::string> text = Assets::ReadText(assetPath);
  // ReadProblem may have no reason to give, in which case the message ends after the file path.
  if (!text) {
    const std::filesystem::path file = Assets::Path(assetPath);
    std::string problem = Assets::ReadProblem(file);
    throw SceneFileError(label + ": cannot read " + file.string() +
                         (problem.empty() ? "" : ": " + problem));
  }
  return Parse(*text, label);
}

json ReadPath(const std::filesystem::path& file) {
  if (std::string problem = Assets::ReadProblem(file); !problem.empty()) {
    throw SceneFileError(file.string() + ": cannot read the file: " + problem);
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneFileError(file.string() + ": cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(std::move(text).str(), file.string());
}

// May be called inside a BuildScope held by the caller, as SceneManager does. The objects then
// come back without activation, and the caller has to run RunActivation on them.
std::vector<GameObject*> Build(World& world, const json& document, std::string_view label,
                               Transform* parent) {
  const std::string name(label);
  // A document that is not an object yields end(), so the single test below covers that case and a
  // missing list.
  const auto objects = document.is_object() ? document.find("objects") : document.end();
  if (objects == document.end() || !objects->is_array()) {
    throw SceneFileError(name + ": a scene file needs an \"objects\" list");
  }
  Builder builder(world, name, {});
  {
    World::BuildScope scope(world);
    try {
      for (const json& entry : *objects) builder.BuildEntry(entry, parent, "", true);
      builder.ResolveReferences();
    } catch (...) {
      builder.DestroyCreated();
      throw;
    }
  }
  std::vector<GameObject*> tops = builder.tops();
  // The local scope has closed by now, so building() is true here just when an outer scope is
  // still open.
  if (!world.building()) {
    // Ids are taken before any hook runs, because a hook of one top may destroy another; Resolve
    // then skips the one that is gone.
    std::vector<ObjectId> ids;
    for (GameObject* top : tops) ids.push_back(top->id());
    for (ObjectId id : ids) {
      if (GameObject* top = world.Resolve(id)) world.RunActivation(*top);
    }
  }
  return tops;
}

GameObject& Instantiate(World& world, const ObjectTemplate& objectTemplate, Transform* parent,
                        const Vec3* localPosition) {
  if (objectTemplate.empty()) throw SceneFileError("Instantiate: the template is empty");
  std::vector<std::string> chain;
  // Seeding the chain with the template's own path catches a template that includes itself at its
  // first nested entry. Templates made with FromJson have no path to add.
  if (!objectTemplate.path().empty()) chain.push_back(objectTemplate.path());
  Builder builder(world, objectTemplate.label(), std::move(chain));
  GameObject* root = nullptr;
  {
    World::BuildScope scope(world);
    try {
      root = &builder.BuildEntry(objectTemplate.rootEntry(), parent, "", true);
      builder.ResolveReferences();
    } catch (...) {
      builder.DestroyCreated();
      throw;
    }
    // Set before activation, so Awake and OnEnable already see the requested position. It replaces
    // the position from the template's root.
    if (localPosition) root->transform().SetLocalPosition(*localPosition);
    // For a template made with FromJson the path is empty, so ObjectToJson later writes the object
    // out in full.
    root->SetTemplateSource(objectTemplate.path());
  }
  if (!world.building()) world.RunActivation(*root);
  return *root;
}

std::vector<GameObject*> Load(World& world, std::string_view assetPath) {
  // The file is read and parsed before Build touches the world.
  return Build(world, Read(assetPath), assetPath);
}

json ObjectToJson(const GameObject& object) {
  json entry = json::object();
  // An instance saves just the keys BuildTemplateEntry accepts; tag, layer, components and
  // children come from the template again on load.
  if (!object.templateSource().empty()) {
    entry["template"] = object.templateSource();
    entry["name"] = object.name();
    entry["active"] = object.activeSelf();
    entry["transform"] = TransformToJson(object.transform(), true);
    return entry;
  }
  entry["name"] = object.name();
  entry["tag"] = object.tag();
  entry["layer"] = object.layer();
  entry["active"] = object.activeSelf();
  entry["transform"] = TransformToJson(object.transform(), false);
  json components = json::array();
  for (const auto& component : object.components()) {
    const std::string_view type = component->TypeName();
    if (type.empty()) {
      Log::Write("SceneFile: a component of \"" + object.Path() +
                 "\" has no registered type name and is not saved");
      continue;
    }
    json c = json::object();
    c["type"] = std::string(type);
    // Written only when false, since AddComponent assumes true for a missing key.
    if (!component->enabled()) c["enabled"] = false;
    FieldVisitor fields(c);
    // The same Fields method that reads a component in AddComponent writes it here, so a field
    // added there is both loaded and saved.
    component->Fields(fields);
    components.push_back(std::move(c));
  }
  if (!components.empty()) entry["components"] = std::move(components);
  json children = json::array();
  for (const Transform* child : object.transform().children()) {
    children.push_back(ObjectToJson(child->gameObject()));
  }
  if (!children.empty()) entry["children"] = std::move(children);
  return entry;
}

// With no objects the list is still written as [], which Build accepts; a missing list would be an
// error.
json ToJson(std::string_view sceneName, const std::vector<GameObject*>& objects) {
  json document = json::object();
  document["name"] = std::string(sceneName);
  json list = json::array();
  for (const GameObject* object : objects) list.push_back(ObjectToJson(*object));
  document["objects"] = std::move(list);
  return document;
}

bool Write(const std::filesystem::path& file, const json& document) {
  std::filesystem::path temporary = file;
  // Appends to the full name, so "a.json" goes through "a.json.tmp" in the same folder, where a
  // rename need not copy between volumes.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << document.dump(2) << '\n';
    // Flushing before the test brings buffered write errors to light while the old file is still
    // untouched. The block then closes the stream before the rename, which Windows needs for an
    // open file.
    out.flush();
    if (!out) {
      Log::Write("SceneFile: cannot write " + temporary.string());
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    Log::Write("SceneFile: cannot replace " + file.string() + ": " + error.message());
    // Reuses `error`, so the rename's message has to be logged before this call overwrites it.
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace Velmora::Platform::SceneFile
