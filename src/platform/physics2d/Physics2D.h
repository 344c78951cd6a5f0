// Physics2D: the 2D sensor step and point queries over the live colliders.
//
// Reports: a pair is tracked only while at least one of its colliders is on or under an
// object with an enabled Rigidbody2D; two colliders without one never report. A pair
// where either collider is a trigger gets onTriggerEnter2D in the first Step they
// overlap, onTriggerStay2D in each later Step they still overlap and onTriggerExit2D in
// the first Step they no longer do; two non-triggers get onCollisionEnter2D /
// onCollisionExit2D. Both colliders hear each report, each with the other, the one
// created first first. Reports within a Step run in the creation order of the pairs'
// colliders. A pair keeps the kind it started with until it ends.
//
// When a collider is disabled, or its object deactivated or destroyed, every pair it is
// in reports its exit at once, to both sides (its own subscribers too), and is
// forgotten; enabled again, it starts with no pairs. Colliders of the same Rigidbody2D
// never pair with each other.
//
// Subscribers may disable, deactivate or destroy any collider from inside a report: a
// collider that is gone hears nothing more, and nobody hears a report twice. As with the
// World's hooks, the one rule is that a collider's own subscriber does not
// DestroyImmediate that collider's object (World::Destroy is fine).
//
// Broad phase: colliders that do not move sit in a uniform grid whose cell size follows
// their typical size (StaticGrid.h); it is refreshed only for a collider whose transform
// or shape changes, or that is enabled or disabled.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace Velmora::Platform {

class Collider2D;

namespace Physics2D {

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr int kAllLayers = -1;

// The collider under a world point, among enabled colliders on active objects of the
// current world whose layer is in layerMask: the one nearest the camera (smallest world
// z), ties to the collider created last. nullptr when none.
Collider2D* OverlapPoint(Vec2 worldPoint, int layerMask = kDefaultRaycastLayers);
// Every collider under the point, in the order above (nearest first).
void OverlapPointAll(Vec2 worldPoint, std::vector<Collider2D*>& out,
                     int layerMask = kDefaultRaycastLayers);

// The engine calls this once per frame (after input, before Update): finds overlap
// pairs and reports enter / stay / exit. Refused (log line) from inside a report.
void Step();
// Forgets every pair (without reports) and every registered collider and body (a new
// game; tests). Those still enabled stay out of the step until enabled again.
void Reset();

// Bodies counted in the last Step, for diagnostics and benchmarks.
struct StepStats {
  int colliders = 0;
  int movingColliders = 0;
  int pairsTested = 0;
  int overlaps = 0;
};
const StepStats& lastStepStats();

}  // namespace Physics2D
}  // namespace Velmora::Platform
