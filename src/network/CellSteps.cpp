#include "network/CellSteps.h"

#include <algorithm>

#include "network/Cell.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"

namespace Velmora {

std::vector<CellStep> CellSteps::records_;
std::vector<CellTrip> CellSteps::trips_;
std::vector<CellDot> CellSteps::dots_;
std::vector<CellBurst> CellSteps::bursts_;

namespace {

// Records ahead of the one stepped whose transforms are fetched: far enough to hide a
// cache miss behind the steps in between, near enough to stay in cache.
constexpr int kPrefetchAhead = 24;

template <class T>
void Prefetch(const T* object) {
  if (!object) return;
  const char* bytes = reinterpret_cast<const char*>(object);
  for (std::size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(bytes + offset, 1);
  __builtin_prefetch(bytes + sizeof(T) - 1, 1);
}

void PrefetchWrites(const CellStep& step, const CellTrip& trip) {
  if (step.phase == CellStep::kMoving) {
    if (!step.batched) Prefetch(trip.dot);
  } else if (step.phase != CellStep::kFree) {
    Prefetch(trip.burst);
    Prefetch(trip.burstSprite);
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

void CellSteps::Grow(std::size_t size) {
  if (records_.size() >= size) return;
  records_.resize(size);
  trips_.resize(size);
  dots_.resize(size);
  bursts_.resize(size);
}

void CellSteps::Own(std::size_t slot, Cell& cell) {
  Grow(slot + 1);
  records_[slot] = CellStep{};
  records_[slot].owned = true;
  trips_[slot] = CellTrip{};
  trips_[slot].cell = &cell;
  dots_[slot] = CellDot{};
  bursts_[slot] = CellBurst{};
}

void CellSteps::ForgetBatch(const CellDots& batch) {
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    if (dots_[i].batch != &batch) continue;
    dots_[i].batch = nullptr;
    records_[i].batched = false;
  }
}

void CellSteps::ForgetBatch(const CellBursts& batch) {
  for (std::size_t i = 0; i < bursts_.size(); ++i) {
    if (bursts_[i].batch != &batch) continue;
    bursts_[i].batch = nullptr;
    records_[i].burstBatched = false;
  }
}

void CellSteps::Clear() {
  records_.clear();
  trips_.clear();
  dots_.clear();
  bursts_.clear();
}

void CellSteps::Step(const std::vector<Cell*>& cells, int count, float deltaTime) {
  Grow(cells.size());
  for (int i = 0; i < count; ++i) {
    if (i + kPrefetchAhead < count) PrefetchWrites(records_[i + kPrefetchAhead], trips_[i + kPrefetchAhead]);
    CellStep* step = &records_[i];
    if (!step->owned) {
      StepFromFlags(*cells[i]);
      continue;
    }
    // Within a phase only the record changes; a phase's end runs the cell's own method,
    // which may list cells (growing the records), so the record is looked up again.
    if (step->phase == CellStep::kMoving) {
      if (step->time < step->duration) {
        step->time += deltaTime;
        if (!step->batched) {
          const CellTrip& trip = trips_[i];
          if (trip.dot) {
            const float f = PhaseFraction(step->time, step->duration);
            trip.dot->SetLocalPosition(trip.from + trip.delta * f);
          }
        }
      } else {
        trips_[i].cell->MoveCells();
        step = &records_[i];
      }
    }
    if (step->phase == CellStep::kScalling) {
      if (step->time < step->duration) {
        step->time += deltaTime;
        if (Platform::Transform* burst = trips_[i].burst) {
          burst->SetLocalScale(Platform::Vec3::One() * PhaseFraction(step->time, step->duration));
        }
      } else {
        trips_[i].cell->ScaleUpConfettie();
        step = &records_[i];
      }
    }
    if (step->phase == CellStep::kFadding) {
      if (step->time >= step->duration) {
        trips_[i].cell->FadeUpConfettie();
      } else {
        step->time += deltaTime;
        const float g = PhaseFraction(step->time, step->duration);
        const CellTrip& trip = trips_[i];
        if (trip.burst) trip.burst->SetLocalScale(Platform::Vec3::One() * (1 + g));
        if (trip.burstSprite) trip.burstSprite->color.a = 1 - g;
      }
    }
  }
}

}  // namespace Velmora
