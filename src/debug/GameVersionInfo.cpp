/*
 * Builds the version label when the component is enabled and puts it into the text view. The build
 * number comes from a text resource, and a missing or malformed one is logged and becomes 0, so
 * the label still appears.
 */
#include "debug/GameVersionInfo.h"

#include <exception>
#include <stdexcept>

#include "debug/BuildResources.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"

namespace Velmora {

void GameVersionInfo::Fields(Platform::FieldVisitor& f) { f("text", text); }

std::string GameVersionInfo::ParseBuildNumber(const std::optional<std::string>& resource) {
  try {
    if (!resource) throw std::runtime_error("the build_number resource is missing");
    const size_t first = resource->find(':');
    if (first == std::string::npos)
      throw std::runtime_error("the build_number resource has no colon");
    // For "build:123:x" the colons sit at 5 and 9, so 9 - 5 - 1 takes three characters. Without a
    // second colon the length is huge and substr stops at the end.
    std::string number = resource->substr(first + 1, resource->find(':', first + 1) - first - 1);
    // A resource file written by hand often ends in a line break.
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    return number;
  } catch (const std::exception& e) {
    Platform::Log::Write(std::string("buildNumber => ") + e.what());
    return "0";
  }
}

std::string GameVersionInfo::buildNumber() {
  return ParseBuildNumber(BuildResources::ReadText("build_number"));
}

std::string GameVersionInfo::Label(std::string_view version, std::string_view build) {
  std::string label = "v";
  label += version;
  label += '_';
  label += build;
  return label;
}

void GameVersionInfo::OnEnable() {
  Platform::Text* view = text.Get();
  if (!view) return;
  const std::string version(BuildResources::AppVersion());
  // Reading the resource happens outside ParseBuildNumber's own try, so a failure there lands here
  // and the label falls back to the version alone.
  try {
    view->SetText(Label(version, buildNumber()));
  } catch (const std::exception& e) {
    Platform::Log::Write(std::string("GameVersionInfo: ") + e.what());
    view->SetText("v" + version);
  }
}

}  // namespace Velmora
