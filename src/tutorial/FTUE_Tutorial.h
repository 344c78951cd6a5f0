// A marker on the tutorial's scene object: it carries no fields and no behaviour.
#pragma once

#include "platform/scene/Component.h"

namespace Velmora {

class FTUE_Tutorial : public Platform::Component {
  VELMORA_COMPONENT(FTUE_Tutorial)
};

}  // namespace Velmora
