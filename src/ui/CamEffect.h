// Lays `mat` over everything its camera has drawn, as one full-screen pass: the colour's
// alpha says how strongly (a dimming or warming of the whole play field).
#pragma once

#include "platform/Colorable.h"
#include "platform/render/CameraPass.h"

namespace Velmora {

class CamEffect : public Platform::CameraPass {
  VELMORA_COMPONENT(CamEffect)

 public:
  Platform::Color mat{1, 1, 1, 0};

  void Fields(Platform::FieldVisitor& f) override;
  void AfterCamera(Platform::DrawContext& context) override;
};

}  // namespace Velmora
