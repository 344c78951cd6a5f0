// Where a script's targets are on the screen: the one question the script player asks of
// the running game, so the player is testable without one.
#pragma once

#include <optional>
#include <string>

#include "app/Script.h"
#include "platform/Math.h"

namespace Velmora::App {

class ScriptTargets {
 public:
  virtual ~ScriptTargets() = default;
  // The target's screen point now (renderer pixels, origin bottom-left). When it does not
  // exist: nullopt, with `why` saying what is missing.
  virtual std::optional<Platform::Vec2> ScreenPointOf(const ScriptTarget& target,
                                                      std::string& why) = 0;
};

// The running game's answer: nodes, parts and organ-locked displays through GameManager
// and the region controllers, world points through the main camera, ui paths under the root canvases.
class GameScriptTargets final : public ScriptTargets {
 public:
  std::optional<Platform::Vec2> ScreenPointOf(const ScriptTarget& target,
                                              std::string& why) override;
};

}  // namespace Velmora::App
