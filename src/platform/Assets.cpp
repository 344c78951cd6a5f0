#include "platform/Assets.h"

#include <fstream>
#include <sstream>

namespace Velmora::Platform::Assets {

namespace {
std::filesystem::path& RootFolder() {
  static std::filesystem::path root = "assets";
  return root;
}
}  // namespace

void SetRoot(std::filesystem::path root) {
  RootFolder() = std::move(root);
}
const std::filesystem::path& Root() {
  return RootFolder();
}

std::filesystem::path Path(std::string_view relative) {
  return RootFolder() / std::filesystem::path(relative);
}

std::optional<std::string> ReadText(std::string_view relative) {
  std::ifstream in(Path(relative), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace Velmora::Platform::Assets
