// The UI toolkit's widget types and the scene's Transform, declared for the game components
// that only hold references to them (an ObjectRef<Platform::Text> and the like) and so need
// none of their definitions.
#pragma once

namespace Velmora::Platform {

class Button;
class Image;
class RectTransform;
class Text;
class Transform;

}  // namespace Velmora::Platform
