/*
 * Resolves asset names against one process-wide root folder and reads whole files from it.
 */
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

// An absolute name replaces the root, as path's operator/ does.
std::filesystem::path Path(std::string_view relative) {
  return RootFolder() / std::filesystem::path(relative);
}

std::string ReadProblem(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  // Tested before the error code, since a missing file may set that as well and would then get the
  // system's wording.
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (error) return error.message();
  if (status.type() == std::filesystem::file_type::directory) return "it is a folder, not a file";
  if (status.type() != std::filesystem::file_type::regular) return "it is not a regular file";
  return "";
}

std::optional<std::string> ReadText(std::string_view relative) {
  if (std::filesystem::is_directory(Path(relative))) return std::nullopt;
  std::ifstream in(Path(relative), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // Only a read error on the input counts: an empty file sets the fail bit on text, not on in, and
  // yields an empty string.
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace Velmora::Platform::Assets
