// The designer command's network operations on a small scene file: load, run, save; and
// the committed game scene, already numbered as the tool numbers it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the operations on a copy of one small scene. Each Run loads the file the previous one
// saved, so the commands within a test build on each other.
class DesignerNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("velmora-network-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // copy_file does not create the folder it copies into, so this has to come first.
    fs::create_directories(root_ / "scenes");
    fs::copy_file(fs::path(VELMORA_TEST_FIXTURES) / "SmallRegion.json",
                  root_ / "scenes/SmallRegion.json");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Places the operation between "network" and the scene's path, so `args` is only the operation's
  // name. Returns the exit code, or -1 if the tool did not exit normally.
  int Run(const std::string& args) {
    const std::string command = std::string(VELMORA_DESIGNER_EXE) + " --assets " +
                                root_.string() + " network " + args +
                                " scenes/SmallRegion.json >/dev/null 2>" +
                                (root_ / "err.txt").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  nlohmann::json Scene() {
    std::ifstream in(root_ / "scenes/SmallRegion.json");
    return nlohmann::json::parse(in);
  }
  // Looks only at direct children and returns the first with that name, so deeper objects need
  // nested calls. `object` must have a "children" key, because reading through a const json does
  // not add a missing one.
  static const nlohmann::json& Child(const nlohmann::json& object, const std::string& name) {
    for (const auto& child : object["children"])
      if (child["name"] == name) return child;
    // Static, so the returned reference outlives the call. A missing child comes back as null,
    // which a caller can tell by is_object().
    static const nlohmann::json none;
    return none;
  }
  // Reads the first component only, so the one carrying the id must be at the front of the list.
  static int IdOf(const nlohmann::json& object) {
    return object["components"][0]["uniqueId"].get<int>();
  }

  fs::path root_;
};

TEST_F(DesignerNetworkTest, CommandsChangeTheSavedScene) {
  ASSERT_EQ(Run("AssignUniqurId"), 0);
  ASSERT_EQ(Run("AssignUniqueIdToBodyPart"), 0);
  nlohmann::json scene = Scene();
  const nlohmann::json& head = scene["objects"][0];
  const nlohmann::json& nodes = Child(head, "Nodes");
  EXPECT_EQ(IdOf(Child(nodes, "1")), 1);
  EXPECT_EQ(IdOf(Child(nodes, "2")), 2);
  // Node 3 is a child of node 2 and takes the number after its parent's. Parts, checked below,
  // count from 0 while nodes count from 1.
  EXPECT_EQ(IdOf(Child(Child(nodes, "2"), "3")), 3);
  EXPECT_EQ(IdOf(Child(nodes, "off")), 5) << "an inactive node keeps its id";
  const nlohmann::json& parts = Child(head, "Parts");
  EXPECT_EQ(IdOf(Child(parts, "0")), 0);
  EXPECT_EQ(IdOf(Child(parts, "1")), 1);

  ASSERT_EQ(Run("CreateEmptyparent"), 0);
  // Assigning a new document ends the life of the values that head, nodes and parts refer to, so
  // from here on every lookup starts again from `scene`.
  scene = Scene();
  const nlohmann::json& holder = Child(Child(scene["objects"][0], "Parts"), "0");
  ASSERT_TRUE(holder.is_object());
  // The name "0" is looked up twice: after the command an object "0" under Parts has a child also
  // named "0", and that child's x position is 1.
  EXPECT_EQ(Child(holder, "0")["transform"]["position"][0].get<float>(), 1.0f);

  ASSERT_EQ(Run("CheckOrganImage"), 0);
  scene = Scene();
  EXPECT_EQ(scene["objects"][0]["components"][0]["index"].get<int>(), 1);
  EXPECT_FALSE(Child(Child(scene["objects"][0], "Masks"), "m0")["active"].get<bool>());

  EXPECT_EQ(Run("Renumber"), 2);
}

// Saved records and the growth tables name nodes by these ids, so the generated scene must
// be exactly what a renumbering would make of it. The tool writes every field back, so
// only the nodes are compared: each one's path (its name included) and id.
std::vector<std::pair<std::string, int>> NodesOf(const fs::path& scene) {
  std::ifstream in(scene);
  const nlohmann::json document = nlohmann::json::parse(in);
  std::vector<std::pair<std::string, int>> nodes;
  // A lambda cannot name itself, so it receives itself as `self`. The written return type is
  // needed because the body calls `self` before a deduced one would be known.
  auto walk = [&](auto& self, const nlohmann::json& object, const std::string& parent) -> void {
    // Names are joined from the root down, as in "/Body/Head/Nodes/0/1", so a renamed or moved
    // node shows up as a difference even if its id is unchanged.
    const std::string path = parent + "/" + object["name"].get<std::string>();
    // The empty array as default lets objects without components or children pass through. A node
    // is added before its children are visited, so the list follows the file's order.
    for (const auto& c : object.value("components", nlohmann::json::array())) {
      if (c["type"] == "Node") nodes.emplace_back(path, c["uniqueId"].get<int>());
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) self(self, child, path);
  };
  for (const auto& object : document["objects"]) walk(walk, object, "");
  return nodes;
}

TEST(DesignerNetworkGameScene, AssignUniqurIdFindsNothingToChange) {
  const fs::path root =
      fs::temp_directory_path() / ("velmora-network-scene-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(VELMORA_TEST_ASSETS, root, fs::copy_options::recursive);
  const std::string command = std::string(VELMORA_DESIGNER_EXE) + " --assets " + root.string() +
                              " network AssignUniqurId >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // The result is read and the folder removed before the first ASSERT, which would leave the test
  // at once and skip the removal.
  const auto renumbered = NodesOf(root / "scenes/GamePlay.json");
  fs::remove_all(root);
  ASSERT_EQ(status, 0);
  const auto committed = NodesOf(fs::path(VELMORA_TEST_ASSETS) / "scenes/GamePlay.json");
  // Two empty lists would compare equal, so the committed scene must yield at least one node for
  // the comparison below to mean anything.
  ASSERT_FALSE(committed.empty());
  EXPECT_EQ(committed.front(), (std::pair<std::string, int>{"/Body/Head/Nodes/0/1", 1}));
  EXPECT_EQ(renumbered, committed);
}

}  // namespace
