/*
 * Turns the folders SDL reports into filesystem paths, freeing SDL's string after the copy and
 * giving an empty path when SDL fails.
 */
#include <SDL.h>

#include "platform/Paths.h"

namespace Velmora::Platform {

std::filesystem::path DefaultDataDir() {
  char* path = SDL_GetPrefPath("Velmora", "Velmora");
  if (!path) return {};
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}

std::filesystem::path ExecutableDir() {
  char* path = SDL_GetBasePath();
  if (!path) return {};
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}

}  // namespace Velmora::Platform
