/*
 * Draws runs of triangles through a mask by way of four render targets of the output's size.
 * PrepareMasks fills the inside and outside targets from the mask shapes; DrawRun then builds
 * colour and hole for one run and combines them onto the output. The targets outlive a pass and
 * are remade when the size changes. After one failure to make them, targetsFailed_ stays set and
 * runs are drawn unmasked.
 */
#include "platform/render/MaskCompositor.h"

#include "platform/Log.h"

namespace Velmora::Platform {

MaskCompositor::~MaskCompositor() {
  ReleaseTargets();
}

void MaskCompositor::ReleaseTargets() {
  for (TextureId& target : targets_) {
    if (target) device_.DestroyTexture(target);
    target = 0;
  }
  width_ = height_ = 0;
}

bool MaskCompositor::EnsureTargets(int width, int height) {
  // The first target stands for all four, since a failure part way releases those already made.
  if (targets_[0] && width == width_ && height == height_) return true;
  ReleaseTargets();
  for (TextureId& target : targets_) {
    const TextureInfo made = device_.CreateRenderTarget(width, height);
    if (!made) {
      ReleaseTargets();
      return false;
    }
    target = made.id;
  }
  width_ = width;
  height_ = height;
  return true;
}

void MaskCompositor::Draw(DrawList& list, bool keep) {
  list.Flush(device_, keep);
  drawCalls_ += list.lastDrawCalls();
}

void MaskCompositor::PrepareMasks(DrawList& masks) {
  // Set even when no mask shows, so that the caller does not gather the masks again for each run
  // of the pass.
  masksReady_ = true;
  haveMasks_ = false;
  PixelRect covered;
  if (!masks.CoveredPixels(covered)) {
    masks.Discard();
    return;
  }
  int width = 0, height = 0;
  device_.OutputSize(width, height);
  if (targetsFailed_ || !EnsureTargets(width, height)) {
    if (!targetsFailed_) Log::Write("render: no render targets; masked sprites are drawn unmasked");
    targetsFailed_ = true;
    masks.Discard();
    return;
  }
  haveMasks_ = true;
  device_.SetRenderTarget(targets_[kInside]);
  device_.Clear(Color::Black());
  masks.Paint(255, 255, 255);
  // The triangles are kept here because the outside target repaints the same shapes in black.
  Draw(masks, true);
  device_.SetRenderTarget(targets_[kOutside]);
  device_.Clear(Color::White());
  masks.Paint(0, 0, 0);
  Draw(masks, false);
  device_.SetRenderTarget(0);
}

void MaskCompositor::DrawRun(DrawList& run, SpriteMaskInteraction interaction) {
  PixelRect region;
  if (!run.CoveredPixels(region)) {
    run.Discard();
    return;
  }
  const bool inside = interaction == SpriteMaskInteraction::VisibleInsideMask;
  if (!haveMasks_) {
    // No mask area on screen: nothing is inside it and everything outside. Without render
    // targets the run is drawn unmasked rather than lost.
    if (inside && !targetsFailed_) {
      run.Discard();
    } else {
      Draw(run, false);
    }
    return;
  }
  const TextureId keep = targets_[inside ? kInside : kOutside];
  const TextureId drop = targets_[inside ? kOutside : kInside];

  device_.SetRenderTarget(targets_[kColour]);
  device_.Fill(region, Color::Black());
  Draw(run, true);
  device_.Compose(keep, ComposeMode::Modulate, region);

  device_.SetRenderTarget(targets_[kHole]);
  device_.Fill(region, Color::White());
  run.Paint(0, 0, 0);
  Draw(run, false);
  device_.Compose(keep, ComposeMode::Modulate, region);
  device_.Compose(drop, ComposeMode::Add, region);

  device_.SetRenderTarget(0);
  // The hole must come before the colour, or it would darken the run too. With O = 0.4, C = 0.3
  // and a = 0.5, k = 1 gives 0.4 × 0.5 + 0.3 = 0.5; k = 0 makes the hole 1 and the colour 0,
  // leaving 0.4.
  device_.Compose(targets_[kHole], ComposeMode::Modulate, region);
  device_.Compose(targets_[kColour], ComposeMode::Add, region);
  ++composedRuns_;
}

}  // namespace Velmora::Platform
