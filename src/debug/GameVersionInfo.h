// The version label: "v" + the application's version + "_" + the build number, the
// number read from the build's "build_number" resource ("build:123" gives 123).
#pragma once

#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Text;
}

class GameVersionInfo : public Platform::Component {
  VELMORA_COMPONENT(GameVersionInfo)

 public:
  Platform::ObjectRef<Platform::Text> text;

  void Fields(Platform::FieldVisitor& f) override;
  void OnEnable() override;

  static std::string buildNumber();
  // The text between the first and the second colon (or the end) of `resource`; "0", with
  // the error in the developer log, when the resource is missing or has no colon.
  static std::string ParseBuildNumber(const std::optional<std::string>& resource);
  static std::string Label(std::string_view version, std::string_view build);
};

}  // namespace Velmora
