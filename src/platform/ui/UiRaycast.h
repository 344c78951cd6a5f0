// The UI ray cast: which interface elements lie under a screen point, so input can tell a
// touch on the HUD from a touch on the play field and find the button to press.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace Velmora::Platform {

class Graphic;

// Active and enabled UI graphics with raycastTarget set whose rectangle contains
// `screenPoint` (renderer pixels, origin bottom-left), topmost first. Canvas groups with
// blocksRaycasts off hide their graphics from it; so do RectMasks for the parts they clip
// away, and Masks for the side of their rectangle a graphic does not show on.
std::vector<Graphic*> RaycastUi(Vec2 screenPoint);

}  // namespace Velmora::Platform
