// A line drawn while one of its two parts was incomplete: its "Square_Mask" child goes
// once both parts are complete.
#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class BodyPart;

struct SpriteMaskData {
  Platform::ObjectRef<Platform::GameObject> SpriteMaskLine;
  Platform::ObjectRef<BodyPart> bodyPart1;  // the drawing node's part
  Platform::ObjectRef<BodyPart> bodyPart2;  // the partner's part
};

}  // namespace Velmora
