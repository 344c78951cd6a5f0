// BuildResources: texts the build writes for the game (the application's version and the
// "build_number" resource), compiled in so an installed game has them wherever it runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora::BuildResources {

std::string_view AppVersion();
// The resource's text, or nullopt when the build wrote none of that name.
std::optional<std::string> ReadText(std::string_view name);

}  // namespace Velmora::BuildResources
