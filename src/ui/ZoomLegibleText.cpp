/*
 * Hides a text while its line height on screen is below a minimum, checking again in each
 * LateUpdate.
 */
#include "ui/ZoomLegibleText.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

namespace Velmora {

void ZoomLegibleText::Fields(Platform::FieldVisitor& f) { f("minPixelHeight", minPixelHeight); }

float ZoomLegibleText::PixelHeight(const Platform::Text& text) {
  const Platform::Camera* camera = Platform::Camera::Main();
  // Height 0 hides the text under any positive minimum.
  if (!camera || camera->orthographicSize <= 0) return 0;
  const float worldHeight = text.fontSize * text.characterSize * text.transform().lossyScale().y;
  // The orthographic view is twice orthographicSize tall. A 0.1-unit line on a 1000-pixel screen
  // measures 10 pixels at size 5, hidden under the default 15, and 25 at size 2, shown.
  return worldHeight * static_cast<float>(Platform::Screen::height()) /
         (2 * camera->orthographicSize);
}

// Enabling rather than switching the object keeps this check running while hidden.
void ZoomLegibleText::LateUpdate() {
  Platform::Text* text = gameObject().GetComponent<Platform::Text>();
  if (!text) return;
  const bool legible = PixelHeight(*text) >= minPixelHeight;
  if (text->enabled() != legible) text->SetEnabled(legible);
}

}  // namespace Velmora
