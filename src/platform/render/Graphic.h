// Graphic: the base of every component that draws (sprites, texts, images, and any later
// renderer such as lines or particles), and the context a frame hands it.
//
// Each frame the Renderer asks every active and enabled graphic that DrawsInWorld() to
// Draw through the camera, in (sortingOrder, creation) order, then walks each canvas and
// asks the others in hierarchy order. Draw appends triangles to the context's DrawList;
// it is only called while a device exists, so a graphic works the same without a window.
// A graphic lists itself for the renderer while active and enabled (WorldGraphics): a
// derived graphic that overrides OnEnable or OnDisable calls Graphic's.
#pragma once

#include <cstdint>

#include "platform/Colorable.h"
#include "platform/Math.h"
#include "platform/render/Affine2.h"
#include "platform/render/DrawList.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/scene/Component.h"

namespace Velmora::Platform {

class GlyphAtlas;
class Sprite;
struct SpriteAsset;

// Where a world graphic shows relative to the area of the sprite masks on screen.
enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

struct DrawContext {
  DrawContext(DrawList& drawList, GraphicsDevice& graphicsDevice)
      : list(drawList), device(graphicsDevice) {}

  DrawList& list;
  GraphicsDevice& device;
  GlyphAtlas* glyphs = nullptr;  // nullptr when no font could be opened
  Affine2 view;                  // this pass's world coordinates to device pixels
  float alpha = 1;               // multiplies every colour (canvas groups)
  uint64_t frame = 0;            // increases by one each frame
  int outputWidth = 0;           // device pixels
  int outputHeight = 0;

  // The same context gathering into `other`.
  DrawContext WithList(DrawList& other) const {
    DrawContext copy(other, device);
    copy.glyphs = glyphs;
    copy.view = view;
    copy.alpha = alpha;
    copy.frame = frame;
    copy.outputWidth = outputWidth;
    copy.outputHeight = outputHeight;
    return copy;
  }

  // World coordinates of `transform`'s object to device pixels.
  Affine2 ToDevice(const Transform& transform) const;
  // The colour to put in vertices: `color` with the context's alpha.
  Rgba8 VertexColor(const Color& color) const {
    if (color.r != lastColor_.r || color.g != lastColor_.g || color.b != lastColor_.b ||
        color.a != lastColor_.a || alpha != lastAlpha_) {
      lastColor_ = color;
      lastAlpha_ = alpha;
      lastRgba_ = ToRgba8({color.r, color.g, color.b, color.a * alpha});
    }
    return lastRgba_;
  }
  // Draws the rectangle `local` (in the space `toDevice` maps from) filled with `sprite`,
  // or with plain colour when the sprite is empty. `uv` picks the part of the sprite
  // (0..1 from its top-left corner) that fills the rectangle. False when nothing was drawn
  // (off screen, or the sprite cannot be rasterised).
  bool DrawSpriteRect(const Affine2& toDevice, const Rect& local, const Sprite* sprite,
                      const Color& color, const Rect& uv = {0, 0, 1, 1});
  // The same with the picture's record (nullptr: plain colour) and the vertex colour ready.
  bool DrawSpriteRect(const Affine2& toDevice, const Rect& local, SpriteAsset* asset, Rgba8 rgba,
                      const Rect& uv);
  // A convex fan of `points` (local space, the first one its hub) cut out of the rectangle
  // `local` filled with `sprite`: each point shows the part of the sprite at its place in
  // the rectangle. Radial fills draw with it.
  bool DrawSpriteFan(const Affine2& toDevice, const Rect& local, const Sprite* sprite,
                     const Color& color, const Vec2* points, int count);

 private:
  // Neighbouring graphics mostly share a colour: the last conversion is kept.
  mutable Color lastColor_{-1, -1, -1, -1};
  mutable float lastAlpha_ = -1;
  mutable Rgba8 lastRgba_{};
  // Thousands of quads of one picture at one size on screen (the cells' dots) ask for the
  // same texture: the inputs of the last choice, and its answer while the picture keeps it.
  struct SizeOnScreen {
    const SpriteAsset* asset = nullptr;
    float a = 0, b = 0, c = 0, d = 0, w = 0, h = 0, uvW = 0, uvH = 0;
    bool operator==(const SizeOnScreen&) const = default;
  };
  SizeOnScreen lastSize_;
  uint64_t lastSizeFrame_ = 0;
  TextureId lastTexture_ = 0;
};

class Graphic : public Component, public Colorable {
 public:
  Color color = Color::White();
  int sortingOrder = 0;       // order among world-space graphics; higher draws later
  bool raycastTarget = true;  // UI graphics: found by the UI ray cast

  ~Graphic() override;
  void OnEnable() override;
  void OnDisable() override;

  Color GetColor() const override { return color; }
  void SetColor(const Color& c) override { color = c; }

  // "enabled" and "color"; derived graphics list theirs after calling this.
  void Fields(FieldVisitor& f) override;

  // True when the camera draws it; false when its canvas does.
  virtual bool DrawsInWorld() const = 0;
  virtual void Draw(DrawContext& context) = 0;
  // Graphics that can be masked say how; the renderer composes them through the masks.
  virtual SpriteMaskInteraction MaskInteraction() const { return SpriteMaskInteraction::None; }

 private:
  friend class WorldGraphics;
  static constexpr uint32_t kNotListed = UINT32_MAX;
  uint32_t drawSlot_ = kNotListed;  // its entry in WorldGraphics
  uint32_t drawWorld_ = 0;          // the serial of the world it is listed in
};

}  // namespace Velmora::Platform
