// The dispatcher's compact records of every listed cell, in parallel arrays: what each
// frame reads (phase and time), what a frame writes (the trip and the transforms of dot
// and burst) and what drawing a travelling dot needs. A frame of a big network steps
// thousands of cells; reading each scattered Cell object to learn it has nothing to do,
// and following its references to the dot, cost more than the work itself. One entry per
// slot of EventHandler::listOfCell (same index, so cells step in list order), read in one
// pass that prefetches the transforms it is about to write. Pooled cells are never
// destroyed, so the records hold plain pointers.
//
// The Cell stays the authority at every phase change: launch, arrival, burst growth end,
// fade end and freeing run Cell's own methods, which copy the fields back into the record
// (Cell::PushStep). In between only the record's time advances; the Cell's currentTime is
// brought up to date before any of its methods runs. A cell listed without ListForSteps
// (a stand-in in a test) has no record of its own and is stepped from its flags.
//
// A travelling dot whose cell sits in a pool is drawn from here by the pool's CellDots
// graphic (network/CellDots.h), not by its own renderer: a frame then writes no dot
// transform at all, the dot object stays where its trip began. Its burst is drawn from
// here too (network/CellBursts.h); the burst's transform and alpha are still written, for
// whoever reads them, but no renderer walks them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Affine2.h"

namespace Velmora {

namespace Platform {
class SpriteRenderer;
class Transform;
struct SpriteAsset;
}  // namespace Platform

class Cell;
class CellBursts;
class CellDots;

// How far into its phase a cell is after `elapsed` seconds of `duration`, from 0 to 1; a
// phase without length is over at once.
inline float PhaseFraction(float elapsed, float duration) {
  return duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
}

// What every frame reads, kept small: a frame of a big network walks all of them.
struct CellStep {
  enum Phase : uint8_t { kFree, kMoving, kScalling, kFadding };

  Phase phase = kFree;
  bool batched = false;  // the dot is drawn by a CellDots from its CellDot while moving
  bool burstBatched = false;  // the burst is drawn by a CellBursts from its CellBurst
  bool owned = false;    // its cell keeps it in step; false: step the cell from its flags
  float time = 0;        // seconds into the phase
  float duration = 0;    // travel time while moving, burst phase time otherwise
};

// What a frame writes, and the cell to call at a phase change.
struct CellTrip {
  Cell* cell = nullptr;
  Platform::Vec3 from;  // the dot's local trip
  Platform::Vec3 delta;
  Platform::Transform* dot = nullptr;
  Platform::Transform* burst = nullptr;
  Platform::SpriteRenderer* burstSprite = nullptr;
};

// What drawing a travelling dot needs, fixed at its launch.
struct CellDot {
  CellDots* batch = nullptr;
  Platform::Affine2 toWorld;  // the dot's world matrix where the trip begins
  Platform::Vec2 worldDelta;  // start to end of the trip in the world
  Platform::Rect local;
  Platform::Rect uv;
  Platform::SpriteAsset* asset = nullptr;
  Platform::Color color;
};

// What drawing a cell's burst needs, fixed at its launch: the burst grows from nothing to
// full size, then grows by as much again while it fades.
struct CellBurst {
  CellBursts* batch = nullptr;
  Platform::Affine2 toWorld;  // the burst's world matrix at its full size
  Platform::Rect local;
  Platform::Rect uv;
  Platform::SpriteAsset* asset = nullptr;
  Platform::Color color;  // its alpha is the fade's
};

class CellSteps {
 public:
  // Records for slots [0, count) of `cells` (EventHandler::listOfCell); cells listed by a
  // step (a launch from an arrival notice) wait for the next frame.
  static void Step(const std::vector<Cell*>& cells, int count, float deltaTime);

  // Grows the records to hold `slot` and hands them to `cell`.
  static void Own(std::size_t slot, Cell& cell);
  // The records of `slot` when `cell` owns them, else nullptr. Valid until the next growth.
  static CellStep* Find(std::size_t slot, const Cell& cell) {
    return slot < records_.size() && trips_[slot].cell == &cell ? &records_[slot] : nullptr;
  }
  static CellTrip& Trip(std::size_t slot) { return trips_[slot]; }
  static CellDot& Dot(std::size_t slot) { return dots_[slot]; }
  static CellBurst& Burst(std::size_t slot) { return bursts_[slot]; }
  static const std::vector<CellStep>& Records() { return records_; }
  // Parallel to the records; only a batched record's entry is meaningful.
  static const std::vector<CellDot>& Dots() { return dots_; }
  static const std::vector<CellBurst>& Bursts() { return bursts_; }
  static void ForgetBatch(const CellDots& batch);
  static void ForgetBatch(const CellBursts& batch);
  static void Clear();

 private:
  static void Grow(std::size_t size);
  static std::vector<CellStep> records_;
  static std::vector<CellTrip> trips_;
  static std::vector<CellDot> dots_;
  static std::vector<CellBurst> bursts_;
};

}  // namespace Velmora
