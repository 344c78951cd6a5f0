// MaskCompositor: draws masked graphics inside or outside the area of the sprite masks, on a
// device that has no stencil buffer.
//
// Technique: render targets combined with the two standard blend modes every SDL renderer
// has, modulate and add. SDL_ComposeCustomBlendMode would need fewer passes, but the
// software renderer refuses custom modes, and the game must look the same on it and on the
// accelerated one, so one recipe serves both. With k the coverage to keep (the mask area m
// for VisibleInsideMask, 1 − m for VisibleOutsideMask), and a run of masked triangles whose
// premultiplied colour is C and coverage a, the output O becomes
//     O × (1 − k·a) + k·C
// which is exactly the run drawn over O where k is 1 and nothing where k is 0:
//   keep/drop  targets holding m and 1 − m in their colour, drawn once per camera pass from
//              the masks' shapes (white on black, black on white) on first need;
//   colour     the run drawn over opaque black gives C; modulated by keep: k·C;
//   hole       the run painted black over opaque white gives 1 − a; modulated by keep and
//              added to drop: 1 − k·a;
// then the output is modulated by the hole and the colour is added to it. Every target stays
// opaque, so modulate and add only ever see alpha 1. The passes over a run touch only the
// pixels its triangles cover.
//
// Order: the renderer hands over each run of consecutive masked graphics that share an
// interaction, at its place in the drawing order, after what was drawn before it; so masked
// graphics keep their exact place in the order. Each run costs one composition of its
// bounding rectangle; a frame without masked graphics on screen costs nothing here, and no
// target is made until one is needed.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/Graphic.h"
#include "platform/render/GraphicsDevice.h"

namespace Velmora::Platform {

class MaskCompositor {
 public:
  explicit MaskCompositor(GraphicsDevice& device) : device_(device) {}
  ~MaskCompositor();
  MaskCompositor(const MaskCompositor&) = delete;
  MaskCompositor& operator=(const MaskCompositor&) = delete;

  // A camera pass begins: its masks are still to be drawn.
  void BeginPass() { masksReady_ = false; }
  bool masksReady() const { return masksReady_; }
  // Makes the keep and drop targets from the masks' triangles (any colour; their alpha is
  // the coverage) and empties the list. The output is the target again afterwards.
  void PrepareMasks(DrawList& masks);
  // Draws `run` onto the output through the masks and empties it. PrepareMasks comes first.
  void DrawRun(DrawList& run, SpriteMaskInteraction interaction);

  // Device calls made since the last ResetCounts, and runs composed.
  int drawCalls() const { return drawCalls_; }
  int composedRuns() const { return composedRuns_; }
  void ResetCounts() { drawCalls_ = composedRuns_ = 0; }

 private:
  enum Target { kInside, kOutside, kColour, kHole, kTargetCount };
  bool EnsureTargets(int width, int height);
  void ReleaseTargets();
  void Draw(DrawList& list, bool keep);

  GraphicsDevice& device_;
  TextureId targets_[kTargetCount] = {};
  int width_ = 0, height_ = 0;
  bool masksReady_ = false;
  bool haveMasks_ = false;  // some mask covered the output in this pass
  bool targetsFailed_ = false;
  int drawCalls_ = 0;
  int composedRuns_ = 0;
};

}  // namespace Velmora::Platform
