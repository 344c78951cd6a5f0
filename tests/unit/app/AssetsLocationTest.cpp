// Where the executables look for the assets folder: the variable, beside the executable,
// then the installed place; a folder without the first scene does not count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AssetsLocation.h"

namespace Velmora::App {
namespace {

namespace fs = std::filesystem;

void MakeAssets(const fs::path& folder) {
  fs::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes" / "Loader.json") << "{}";
}

TEST(AssetsLocation, VariableThenBesideTheExecutableThenTheInstalledPlace) {
  const fs::path root = fs::temp_directory_path() / ("velmora-assets-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path bin = root / "prefix" / "bin";
  fs::create_directories(bin / "assets");  // no scenes in it: not the assets folder
  ::unsetenv("VELMORA_ASSETS");

  std::string looked;
  EXPECT_TRUE(FindAssetsFolder(bin, &looked).empty());
  EXPECT_NE(looked.find((bin / "assets").string()), std::string::npos) << looked;

  MakeAssets(root / "prefix" / "share" / "velmora" / "assets");
  EXPECT_EQ(FindAssetsFolder(bin), root / "prefix" / "share" / "velmora" / "assets");
  EXPECT_EQ(FindAssetsFolder(bin.string() + "/"), root / "prefix" / "share" / "velmora" / "assets");

  MakeAssets(bin / "assets");
  EXPECT_EQ(FindAssetsFolder(bin), bin / "assets");

  MakeAssets(root / "elsewhere");
  ::setenv("VELMORA_ASSETS", (root / "elsewhere").c_str(), 1);
  EXPECT_EQ(FindAssetsFolder(bin), root / "elsewhere");
  ::unsetenv("VELMORA_ASSETS");
  fs::remove_all(root);
}

}  // namespace
}  // namespace Velmora::App
