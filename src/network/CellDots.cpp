/*
 * Launch captures a dot's matrix, picture and world displacement once per trip, and Draw then
 * derives each position from the record's time alone. The two share the arrays in CellSteps, where
 * an entry's batch pointer says which pool draws it.
 */
#include "network/CellDots.h"

#include <algorithm>

#include "network/CellSteps.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Velmora {

bool CellDots::Launch(CellStep& step, CellDot& entry, Platform::SpriteRenderer& dot,
                      Platform::Vec3 localDelta) {
  // Cleared first, so each early return below leaves the dot unbatched.
  step.batched = false;
  entry.batch = nullptr;
  // The dot's parent is the cell object, whose parent is the pool.
  Platform::Transform* cellObject = dot.transform().parent();
  Platform::Transform* pool = cellObject ? cellObject->parent() : nullptr;
  if (!pool || !dot.gameObject().activeInHierarchy()) return false;
  if (!dot.Place(entry.toWorld, entry.local, entry.uv)) return false;
  // Converted as a vector, not a point, because it is a difference that the parent's position must
  // not shift.
  const Platform::Vec3 delta = cellObject->TransformVector(localDelta);
  entry.worldDelta = {delta.x, delta.y};
  entry.asset = dot.sprite.asset();
  entry.color = dot.color;
  Platform::GameObject& poolObject = pool->gameObject();
  CellDots* batch = poolObject.GetComponent<CellDots>();
  if (!batch) batch = &poolObject.AddComponent<CellDots>();
  // One order serves the whole batch: the latest launch sets it.
  batch->sortingOrder = dot.sortingOrder;
  if (dot.enabled()) dot.SetEnabled(false);
  entry.batch = batch;
  step.batched = true;
  return true;
}

void CellDots::Draw(Platform::DrawContext& context) {
  const std::vector<CellStep>& steps = CellSteps::Records();
  const std::vector<CellDot>& dots = CellSteps::Dots();
  const std::size_t count = std::min(steps.size(), dots.size());
  for (std::size_t i = 0; i < count; ++i) {
    const CellStep& step = steps[i];
    // The records cover the cells of every pool, so each batch picks out its own.
    if (step.phase != CellStep::kMoving || !step.batched || dots[i].batch != this) continue;
    const CellDot& dot = dots[i];
    const float f = PhaseFraction(step.time, step.duration);
    Platform::Affine2 toWorld = dot.toWorld;
    // Only the translation changes: a start at x = 2 with a displacement of 4 is drawn at 3 when f
    // is 0.25.
    toWorld.tx += dot.worldDelta.x * f;
    toWorld.ty += dot.worldDelta.y * f;
    context.DrawSpriteRect(context.view * toWorld, dot.local, dot.asset, context.VertexColor(dot.color),
                           dot.uv);
  }
}

// Clears the pointers to this batch; CellSteps::Step then moves those dots' transforms again.
void CellDots::OnDestroy() { CellSteps::ForgetBatch(*this); }

}  // namespace Velmora
