#include "network/CellBursts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "network/CellSteps.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Velmora {

namespace {

// The burst's world matrix at scale 1: it waits at scale 0 until its cell arrives.
Platform::Affine2 FullSize(const Platform::Transform& burst) {
  const float radians = burst.localRotation() * std::numbers::pi_v<float> / 180;
  const float c = std::cos(radians), s = std::sin(radians);
  const Platform::Vec3 at = burst.localPosition();
  const Platform::Affine2 local{c, s, -s, c, at.x, at.y};
  const Platform::Transform* parent = burst.parent();
  return parent ? Platform::Affine2::Of(parent->worldMatrix()) * local : local;
}

}  // namespace

bool CellBursts::Launch(CellStep& step, CellBurst& entry, Platform::SpriteRenderer& burst) {
  // A burst this batch disabled earlier is still its pool's to draw; one disabled by
  // anyone else shows nothing.
  const bool ours = entry.batch != nullptr;
  step.burstBatched = false;
  entry.batch = nullptr;
  // The burst's parent is the cell object, whose parent is the pool.
  Platform::Transform* cellObject = burst.transform().parent();
  Platform::Transform* pool = cellObject ? cellObject->parent() : nullptr;
  if (!pool || !burst.gameObject().activeInHierarchy() || !(burst.enabled() || ours)) {
    return false;
  }
  if (!burst.PlaceAt(entry.local, entry.uv)) return false;
  entry.toWorld = FullSize(burst.transform());
  entry.asset = burst.sprite.asset();
  entry.color = burst.color;
  Platform::GameObject& poolObject = pool->gameObject();
  CellBursts* batch = poolObject.GetComponent<CellBursts>();
  if (!batch) batch = &poolObject.AddComponent<CellBursts>();
  batch->sortingOrder = burst.sortingOrder;
  if (burst.enabled()) burst.SetEnabled(false);
  entry.batch = batch;
  step.burstBatched = true;
  return true;
}

void CellBursts::Draw(Platform::DrawContext& context) {
  const std::vector<CellStep>& steps = CellSteps::Records();
  const std::vector<CellBurst>& bursts = CellSteps::Bursts();
  const std::size_t count = std::min(steps.size(), bursts.size());
  for (std::size_t i = 0; i < count; ++i) {
    const CellStep& step = steps[i];
    if (!step.burstBatched || step.phase == CellStep::kFree || step.phase == CellStep::kMoving) {
      continue;
    }
    const CellBurst& burst = bursts[i];
    if (burst.batch != this) continue;
    // As the cell's steps scale and fade the burst's own renderer.
    const float f = PhaseFraction(step.time, step.duration);
    const float scale = step.phase == CellStep::kScalling ? f : 1 + f;
    Platform::Color tint = burst.color;
    if (step.phase == CellStep::kFadding) tint.a = 1 - f;
    Platform::Affine2 toWorld = burst.toWorld;
    toWorld.a *= scale;
    toWorld.b *= scale;
    toWorld.c *= scale;
    toWorld.d *= scale;
    context.DrawSpriteRect(context.view * toWorld, burst.local, burst.asset,
                           context.VertexColor(tint), burst.uv);
  }
}

void CellBursts::OnDestroy() { CellSteps::ForgetBatch(*this); }

}  // namespace Velmora
