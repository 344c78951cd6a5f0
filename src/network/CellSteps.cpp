#include "network/CellSteps.h"

#include <algorithm>

#include "network/Cell.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"

namespace Velmora {

std::vector<CellStep> CellSteps::records_;
std::vector<CellDot> CellSteps::dots_;

namespace {

// Records ahead of the one stepped whose transforms are fetched: far enough to hide a
// cache miss behind the steps in between, near enough to stay in cache.
constexpr int kPrefetchAhead = 24;

float Fraction(float elapsed, float duration) {
  return duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
}

template <class T>
void Prefetch(const T* object) {
  if (!object) return;
  const char* bytes = reinterpret_cast<const char*>(object);
  for (std::size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(bytes + offset, 1);
  __builtin_prefetch(bytes + sizeof(T) - 1, 1);
}

void PrefetchWrites(const CellStep& step) {
  if (step.phase == CellStep::kMoving) {
    if (!step.batched) Prefetch(step.dot);
  } else if (step.phase != CellStep::kFree) {
    Prefetch(step.burst);
    Prefetch(step.burstSprite);
  }
}

// A cell without a record of its own: each flag is tested after the previous step, so an
// arrival starts its burst in the same frame.
void StepFromFlags(Cell& cell) {
  if (cell.isMoving) cell.MoveCells();
  if (cell.isScalling) cell.ScaleUpConfettie();
  if (cell.isFadding) cell.FadeUpConfettie();
}

}  // namespace

CellStep& CellSteps::At(std::size_t slot) {
  if (slot >= records_.size()) {
    records_.resize(slot + 1);
    dots_.resize(slot + 1);
  }
  return records_[slot];
}

void CellSteps::Step(const std::vector<Cell*>& cells, int count, float deltaTime) {
  if (records_.size() < cells.size()) {
    records_.resize(cells.size());
    dots_.resize(cells.size());
  }
  for (int i = 0; i < count; ++i) {
    if (i + kPrefetchAhead < count) PrefetchWrites(records_[i + kPrefetchAhead]);
    CellStep* step = &records_[i];
    if (!step->cell) {
      StepFromFlags(*cells[i]);
      continue;
    }
    // Within a phase only the record changes; a phase's end runs the cell's own method,
    // which may list cells (growing the records), so the record is looked up again.
    if (step->phase == CellStep::kMoving) {
      if (step->time < step->duration) {
        step->time += deltaTime;
        if (step->dot && !step->batched) {
          step->dot->SetLocalPosition(step->from + step->delta * Fraction(step->time, step->duration));
        }
      } else {
        step->cell->MoveCells();
        step = &records_[i];
      }
    }
    if (step->phase == CellStep::kScalling) {
      if (step->time < step->duration) {
        step->time += deltaTime;
        if (step->burst) {
          step->burst->SetLocalScale(Platform::Vec3::One() * Fraction(step->time, step->duration));
        }
      } else {
        step->cell->ScaleUpConfettie();
        step = &records_[i];
      }
    }
    if (step->phase == CellStep::kFadding) {
      if (step->time >= step->duration) {
        step->cell->FadeUpConfettie();
      } else {
        step->time += deltaTime;
        const float g = Fraction(step->time, step->duration);
        if (step->burst) step->burst->SetLocalScale(Platform::Vec3::One() * (1 + g));
        if (step->burstSprite) step->burstSprite->color.a = 1 - g;
      }
    }
  }
}

}  // namespace Velmora
