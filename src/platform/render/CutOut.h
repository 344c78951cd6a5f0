// Drawing a rectangle with a rectangular hole: the "everything but the masked area" of a
// UI cut-out (a dimmed screen with a window onto one button). The device has no stencil,
// and a hole in an axis-aligned UI rectangle is itself rectangular, so the picture is drawn
// as the up to four bands around the hole, each showing its own part of the sprite.
#pragma once

#include "platform/Math.h"
#include "platform/render/Affine2.h"

namespace Velmora::Platform {

class Sprite;
struct DrawContext;

// The bands of `local` outside `hole` (same space): above, below, left and right of it.
// Returns how many were written to `bands` (0 when the hole covers everything; 1, `local`
// itself, when the two do not meet).
int BandsOutside(const Rect& local, const Rect& hole, Rect (&bands)[4]);

// Draws `local` filled with `sprite` (plain `color` without one) except inside `hole`;
// `uv` is the part of the sprite filling all of `local`, as for DrawSpriteRect.
void DrawRectOutside(DrawContext& context, const Affine2& toDevice, const Rect& local,
                     const Rect& hole, const Sprite* sprite, const Color& color,
                     const Rect& uv = {0, 0, 1, 1});

}  // namespace Velmora::Platform
