#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPass.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontLocator.h"
#include "platform/render/FontRasterizer.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Graphic.h"
#include "platform/render/ImmediateGui.h"
#include "platform/render/MaskCompositor.h"
#include "platform/render/Screen.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Utf8.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteTextures.h"
#include "platform/render/WorldGraphics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {

namespace {

// Tens of thousands of graphics do not stay in the caches from one frame to the next, so
// the walk asks for the memory it will read this many graphics ahead.
constexpr size_t kFetchAhead = 16;

void Fetch(const void* from, size_t bytes) {
  const auto first = reinterpret_cast<uintptr_t>(from) & ~uintptr_t{63};
  const uintptr_t last = reinterpret_cast<uintptr_t>(from) + bytes - 1;
  for (uintptr_t line = first; line <= last; line += 64) {
    __builtin_prefetch(reinterpret_cast<const void*>(line));
  }
}

class FrameRenderer {
 public:
  explicit FrameRenderer(GraphicsDevice* device) : device_(device), masks_(*device) {}
  ~FrameRenderer() {
    atlas_.reset();
    if (device_) SpriteTextures::ReleaseAll(*device_);
  }

  GraphicsDevice* device() const { return device_; }
  bool DrawFrame();
  const Renderer::FrameStats& stats() const { return stats_; }
  GlyphAtlas* atlas() const { return atlas_.get(); }

 private:
  void EnsureFont();
  void Flush();
  void DrawCamera(DrawContext& context, Camera& camera);
  void DrawMaskedRun(DrawContext& context, Camera& camera, SpriteMaskInteraction interaction);
  void DrawCanvasNode(DrawContext& context, Transform& node, float alpha);
  // UI masks: the graphics below a Mask gather in runList_ and are composed through its
  // area, a run at a time; uiMasks_ holds the Masks entered, innermost last.
  void DrawUiGraphic(DrawContext& context, Graphic& graphic);
  void DrawImmediateLabels(int height);
  void PrepareUiMask(DrawContext& context, GameObject& maskObject);
  void ComposeUiRun();
  std::optional<PixelRect> ClipTo(const RectMask& mask) const;
  std::vector<GameObject*> uiMasks_;
  SpriteMaskInteraction uiRun_ = SpriteMaskInteraction::None;
  std::optional<PixelRect> uiClip_;

  GraphicsDevice* device_;
  DrawList list_;
  DrawList runList_;   // the masked graphics waiting to be composed
  DrawList maskList_;  // the masks' shapes
  MaskCompositor masks_;
  std::unique_ptr<FontRasterizer> font_;
  std::unique_ptr<GlyphAtlas> atlas_;
  bool fontLookedFor_ = false;
  uint64_t frame_ = 0;
  Renderer::FrameStats stats_;
  std::vector<Camera*> cameras_;
  std::vector<Canvas*> canvases_;
  // A world graphic with what it sorts by, side by side so that sorting reads no graphic.
  struct DrawKey {
    int order;
    uint64_t creation;
    Graphic* graphic;
    const Transform* transform;  // its object's layer and world matrix lie around it
    bool operator==(const DrawKey&) const = default;
  };
  // What drawing a world graphic needs, gathered in the walk, so that each graphic's memory
  // is read once a frame and in the order it lies in; the passes read only these.
  enum class Kind : uint8_t { Nothing, Quad, Other };
  struct Gathered {
    int layer;
    SpriteMaskInteraction interaction;
    Kind kind;
    uint32_t quad;  // into quads_, for Kind::Quad
  };
  struct Quad {
    Affine2 toWorld;
    Rect local, uv;
    SpriteAsset* asset;
    Rgba8 rgba;
  };
  void GatherGraphics();
  void GatherRootCanvases();
  std::vector<DrawKey> keys_;       // the world graphics in the walk's order
  std::vector<Gathered> gathered_;  // the same order
  std::vector<Quad> quads_;         // the sprites that show
  std::vector<uint32_t> order_;     // indices into keys_, in drawing order
};

// Sprites are read here directly (the rest draw themselves later). A sprite scaled to nothing
// (an idle pooled effect: half the graphics of a busy frame) is known from its transform
// alone, so its own fields are not read, and one whose own scale has a zero axis is asleep
// (WorldGraphics) and not even its transform is: either keeps the place in the order it
// last read, which no one can see while it covers nothing. Most frames show the same
// graphics in the same order as the last, so the sort is done only when what the walk found
// differs; the cameras' layers are checked while drawing, so every camera shares the order.
void FrameRenderer::GatherGraphics() {
  gathered_.clear();
  quads_.clear();
  std::vector<WorldGraphics::Entry>& entries = WorldGraphics::Of(World::Current()).entries();
  const size_t count = entries.size();
  size_t n = 0;
  bool changed = false;
  Color lastColor{-1, -1, -1, -1};
  Rgba8 lastRgba;
  for (size_t e = 0; e < count; ++e) {
    if (e + kFetchAhead < count) {
      const WorldGraphics::Entry& ahead = entries[e + kFetchAhead];
      // The object's layer lies just before its transform, then the cached matrix; a sprite
      // that showed is likely to move (the transform's local values) and is read (its
      // fields but for the sprite's path, which comes last and is not read).
      const auto* transform = reinterpret_cast<const char*>(ahead.transform);
      if (!ahead.sprite) {
        Fetch(transform - 8, 48);
        Fetch(ahead.graphic, 128);
      } else if (ahead.shown) {
        Fetch(transform - 8, sizeof(Transform) + 8);
        const auto* from = reinterpret_cast<const char*>(&ahead.sprite->color);
        const auto* to = reinterpret_cast<const char*>(&ahead.sprite->sprite) + sizeof(Sprite) -
                         sizeof(std::string);
        Fetch(from, static_cast<size_t>(to - from));
      } else if (!ahead.asleep) {
        Fetch(transform - 8, 48);
      }
    }
    WorldGraphics::Entry& entry = entries[e];
    SpriteRenderer* sprite = entry.sprite;
    if (!sprite && !entry.graphic->DrawsInWorld()) continue;
    Affine2 toWorld;
    entry.shown = false;
    if (!sprite) {
      entry.shown = true;
      entry.order = entry.graphic->sortingOrder;
      entry.layer = entry.object->layer();
    } else if (!entry.asleep) {
      toWorld = Affine2::Of(entry.transform->worldMatrix());
      entry.layer = entry.object->layer();
      if (toWorld.a * toWorld.d - toWorld.b * toWorld.c != 0) {
        entry.shown = true;
        entry.order = sprite->sortingOrder;
      } else if (const Vec3 own = entry.transform->localScale(); own.x == 0 || own.y == 0) {
        WorldGraphics::Sleep(entry);
      }
    }
    // The creation index is in the key: a new graphic at a freed one's address differs.
    const DrawKey key{entry.order, entry.creation, entry.graphic, entry.transform};
    if (n == keys_.size()) {
      keys_.push_back(key);
      changed = true;
    } else if (!(keys_[n] == key)) {
      keys_[n] = key;
      changed = true;
    }
    ++n;
    Gathered& gathered = gathered_.emplace_back();
    gathered.layer = entry.layer;
    gathered.interaction = SpriteMaskInteraction::None;
    gathered.kind = Kind::Nothing;
    if (!sprite) {
      gathered.interaction = entry.graphic->MaskInteraction();
      gathered.kind = Kind::Other;
      continue;
    }
    if (!entry.shown) continue;
    gathered.interaction = sprite->maskInteraction;
    Quad quad;
    quad.toWorld = toWorld;
    if (!sprite->PlaceAt(quad.local, quad.uv)) continue;
    const Color& c = sprite->color;  // world passes draw at alpha 1
    if (c.r != lastColor.r || c.g != lastColor.g || c.b != lastColor.b || c.a != lastColor.a) {
      lastColor = c;
      lastRgba = ToRgba8(c);
    }
    if (lastRgba.a == 0) continue;
    quad.rgba = lastRgba;
    quad.asset = sprite->sprite.asset();
    gathered.kind = Kind::Quad;
    gathered.quad = static_cast<uint32_t>(quads_.size());
    quads_.push_back(quad);
  }
  if (n != keys_.size()) {
    keys_.resize(n);
    changed = true;
  }
  if (!changed) return;
  order_.resize(n);
  for (size_t i = 0; i < n; ++i) order_[i] = static_cast<uint32_t>(i);
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const DrawKey& x = keys_[a];
    const DrawKey& y = keys_[b];
    return x.order != y.order ? x.order < y.order : x.creation < y.creation;
  });
}

// Canvas::RootCanvasesInDrawOrder, into a list kept from frame to frame.
void FrameRenderer::GatherRootCanvases() {
  canvases_.clear();
  World::Current().ForEach<Canvas>([&](Canvas& canvas) {
    if (canvas.isRootCanvas()) canvases_.push_back(&canvas);
  });
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationIndex() < b->creationIndex();
  });
}

void FrameRenderer::EnsureFont() {
  if (atlas_ || !device_) return;
  if (!font_) {
    if (fontLookedFor_) return;
    fontLookedFor_ = true;
    FontChoice choice = FindTextFont();
    if (choice.file.empty()) {
      Log::Write(
          "render: fontconfig found no font; texts are not drawn (install fonts-wqy-microhei)");
      return;
    }
    if (!choice.coversChinese) {
      Log::Write("render: no font with Chinese characters found; using " + choice.family +
                 ", Chinese texts show as boxes (install fonts-wqy-microhei)");
    }
    std::string error;
    font_ = device_->OpenFont(choice.file, &error);
    if (!font_) {
      Log::Write("render: " + error + "; texts are not drawn");
      return;
    }
  }
  atlas_ = std::make_unique<GlyphAtlas>(*device_, *font_);
}

void FrameRenderer::Flush() {
  list_.Flush(*device_);
  stats_.drawCalls += list_.lastDrawCalls();
  stats_.vertices += list_.lastVertices();
}

void FrameRenderer::DrawMaskedRun(DrawContext& context, Camera& camera,
                                  SpriteMaskInteraction interaction) {
  if (runList_.pendingBatches() == 0) return;  // all of it off screen
  Flush();  // what comes before the run lies under it
  if (!masks_.masksReady()) {
    DrawContext shapes = context.WithList(maskList_);
    World::Current().ForEach<SpriteMask>([&](SpriteMask& mask) {
      if (camera.Draws(mask.gameObject().layer())) mask.DrawShape(shapes);
    });
    masks_.PrepareMasks(maskList_);
  }
  masks_.DrawRun(runList_, interaction);
}

void FrameRenderer::DrawCamera(DrawContext& context, Camera& camera) {
  const float ppu = camera.pixelsPerUnit();
  const Vec3 eye = camera.transform().position();
  const auto w = static_cast<float>(context.outputWidth);
  const auto h = static_cast<float>(context.outputHeight);
  // World to screen (origin bottom-left), then the flip to device pixels (origin top-left).
  context.view = {ppu, 0, 0, -ppu, w / 2 - eye.x * ppu, h / 2 + eye.y * ppu};
  context.alpha = 1;

  // Masked graphics gather in their own list, composed as a run where the run ends.
  masks_.BeginPass();
  DrawContext masked = context.WithList(runList_);
  SpriteMaskInteraction run = SpriteMaskInteraction::None;
  int drawn = 0;
  for (const uint32_t i : order_) {
    const Gathered& gathered = gathered_[i];
    if (!camera.Draws(gathered.layer)) continue;
    ++drawn;
    // What covers nothing does not end a masked run: the run's pixels are the same.
    if (gathered.kind == Kind::Nothing) continue;
    const SpriteMaskInteraction interaction = gathered.interaction;
    if (interaction != run && run != SpriteMaskInteraction::None) {
      DrawMaskedRun(context, camera, run);
    }
    run = interaction;
    DrawContext& target = interaction == SpriteMaskInteraction::None ? context : masked;
    if (gathered.kind == Kind::Quad) {
      const Quad& q = quads_[gathered.quad];
      target.DrawSpriteRect(target.view * q.toWorld, q.local, q.asset, q.rgba, q.uv);
    } else if (gathered.kind == Kind::Other) {
      keys_[i].graphic->Draw(target);
    }
  }
  if (run != SpriteMaskInteraction::None) DrawMaskedRun(context, camera, run);
  stats_.worldGraphics += drawn;
}

void FrameRenderer::ComposeUiRun() {
  if (uiRun_ == SpriteMaskInteraction::None) return;
  Flush();  // what comes before the run lies under it
  masks_.DrawRun(runList_, uiRun_);
  uiRun_ = SpriteMaskInteraction::None;
}

void FrameRenderer::PrepareUiMask(DrawContext& context, GameObject& maskObject) {
  ComposeUiRun();
  DrawContext shapes = context.WithList(maskList_);
  shapes.alpha = 1;
  for (const auto& component : maskObject.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic && graphic->isActiveAndEnabled() && !graphic->DrawsInWorld()) {
      graphic->Draw(shapes);
    }
  }
  masks_.PrepareMasks(maskList_);
}

void FrameRenderer::DrawUiGraphic(DrawContext& context, Graphic& graphic) {
  if (uiMasks_.empty()) {
    graphic.Draw(context);
    return;
  }
  SpriteMaskInteraction interaction = graphic.MaskInteraction();
  if (interaction == SpriteMaskInteraction::None)
    interaction = SpriteMaskInteraction::VisibleInsideMask;
  if (interaction != uiRun_) ComposeUiRun();
  uiRun_ = interaction;
  DrawContext run = context.WithList(runList_);
  graphic.Draw(run);
}

// Laid out afresh every frame: there are a few short labels at most.
void FrameRenderer::DrawImmediateLabels(int height) {
  if (!atlas_) return;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  for (const ImmediateGui::LabelCall& label : ImmediateGui::Labels()) {
    const Rgba8 rgba = ToRgba8(label.color);
    if (label.text.empty() || label.fontSize < GlyphAtlas::kMinPixelSize || rgba.a == 0) continue;
    const auto h = static_cast<float>(height);
    // The layout's y runs up from the screen's bottom edge.
    const Rect box{label.rect.x, h - label.rect.y - label.rect.h, label.rect.w, label.rect.h};
    const GlyphAtlas::Sized metrics(*atlas_, label.fontSize);
    const TextLayoutResult placed =
        LayoutText(DecodeUtf8(label.text), metrics, TextAnchor::UpperLeft, box);
    for (const PlacedGlyph& g : placed.glyphs) {
      const AtlasGlyph& glyph = atlas_->Glyph(g.codepoint, label.fontSize);
      if (!glyph.texture) continue;
      const float x0 = g.pen.x + static_cast<float>(glyph.left);
      const float x1 = x0 + static_cast<float>(glyph.width);
      const float top = h - (g.pen.y + static_cast<float>(glyph.top));
      const float bottom = top + static_cast<float>(glyph.height);
      vertices.assign({{x0, top, rgba, glyph.u0, glyph.v0},
                       {x1, top, rgba, glyph.u1, glyph.v0},
                       {x1, bottom, rgba, glyph.u1, glyph.v1},
                       {x0, bottom, rgba, glyph.u0, glyph.v1}});
      indices.assign({0, 1, 2, 2, 3, 0});
      list_.Add(glyph.texture, vertices.data(), 4, indices.data(), 6);
    }
  }
}

// The device rectangle of a RectMask within the clip already in force.
std::optional<PixelRect> FrameRenderer::ClipTo(const RectMask& mask) const {
  const Rect r = mask.ScreenRect();
  const int height = static_cast<int>(Screen::height());
  int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.w));
  int y0 = height - static_cast<int>(std::ceil(r.y + r.h));
  int y1 = height - static_cast<int>(std::floor(r.y));
  if (uiClip_) {
    x0 = std::max(x0, uiClip_->x);
    y0 = std::max(y0, uiClip_->y);
    x1 = std::min(x1, uiClip_->x + uiClip_->w);
    y1 = std::min(y1, uiClip_->y + uiClip_->h);
  }
  return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void FrameRenderer::DrawCanvasNode(DrawContext& context, Transform& node, float alpha) {
  GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    auto* group = dynamic_cast<CanvasGroup*>(component.get());
    if (group && group->enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  }
  if (alpha <= 0) return;
  if (RectTransform* rect = object.GetComponent<RectTransform>()) rect->Sync();
  Mask* mask = object.GetComponent<Mask>();
  if (mask && !mask->enabled()) mask = nullptr;
  context.alpha = alpha;
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (!graphic || !graphic->isActiveAndEnabled() || graphic->DrawsInWorld()) continue;
    if (mask && !mask->showMaskGraphic) continue;
    DrawUiGraphic(context, *graphic);
    ++stats_.uiGraphics;
  }
  if (node.children().empty()) return;

  const std::optional<PixelRect> outerClip = uiClip_;
  RectMask* rectMask = object.GetComponent<RectMask>();
  if (rectMask && rectMask->enabled()) {
    uiClip_ = ClipTo(*rectMask);
    if (uiClip_->w == 0 || uiClip_->h == 0) {
      uiClip_ = outerClip;
      return;  // nothing below it can show
    }
    list_.SetClip(uiClip_);
    runList_.SetClip(uiClip_);
  }
  if (mask) {
    uiMasks_.push_back(&object);
    PrepareUiMask(context, object);
  }
  for (Transform* child : node.children()) DrawCanvasNode(context, *child, alpha);
  if (mask) {
    ComposeUiRun();
    uiMasks_.pop_back();
    if (!uiMasks_.empty()) PrepareUiMask(context, *uiMasks_.back());
  }
  if (rectMask && rectMask->enabled()) {
    uiClip_ = outerClip;
    list_.SetClip(uiClip_);
    runList_.SetClip(uiClip_);
  }
}

bool FrameRenderer::DrawFrame() {
  if (!device_) return false;
  int width = 0, height = 0;
  device_->OutputSize(width, height);
  if (width <= 0 || height <= 0) return false;
  Screen::SetSize(width, height);
  EnsureFont();
  ++frame_;
  stats_ = {};

  DrawContext context(list_, *device_);
  context.glyphs = atlas_.get();
  context.frame = frame_;
  context.outputWidth = width;
  context.outputHeight = height;
  list_.Begin(width, height);
  runList_.Begin(width, height);
  maskList_.Begin(width, height);
  masks_.ResetCounts();

  cameras_.clear();
  World::Current().ForEach<Camera>([&](Camera& camera) { cameras_.push_back(&camera); });
  // Equal depths keep creation order; std::stable_sort would allocate every frame.
  std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->creationIndex() < b->creationIndex();
  });
  if (cameras_.empty()) device_->Clear(Color::Black());
  if (!cameras_.empty()) GatherGraphics();
  for (Camera* camera : cameras_) {
    if (camera->clearFlags == Camera::ClearFlags::SolidColor) {
      Flush();  // what earlier cameras drew goes before the clear
      device_->Clear(camera->backgroundColor);
    }
    DrawCamera(context, *camera);
    for (const auto& component : camera->gameObject().components()) {
      auto* pass = dynamic_cast<CameraPass*>(component.get());
      if (pass && pass->isActiveAndEnabled()) pass->AfterCamera(context);
    }
  }
  Flush();

  context.view = {1, 0, 0, -1, 0, static_cast<float>(height)};
  GatherRootCanvases();
  uiMasks_.clear();
  uiRun_ = SpriteMaskInteraction::None;
  uiClip_.reset();
  for (Canvas* canvas : canvases_) {
    canvas->UpdateLayout();
    DrawCanvasNode(context, canvas->transform(), 1);
  }
  DrawImmediateLabels(height);
  Flush();
  stats_.drawCalls += masks_.drawCalls();
  stats_.maskedRuns = masks_.composedRuns();
  return true;
}

// At exit the device may already be gone, so the last renderer is left to the OS.
FrameRenderer*& Current() {
  static FrameRenderer* current = nullptr;
  return current;
}
const Renderer::FrameStats kNoStats;

}  // namespace

void Renderer::SetDevice(GraphicsDevice* device) {
  FrameRenderer*& current = Current();
  if ((current ? current->device() : nullptr) == device) return;
  delete current;
  current = device ? new FrameRenderer(device) : nullptr;
}

GraphicsDevice* Renderer::device() {
  return Current() ? Current()->device() : nullptr;
}

void Renderer::RenderFrame() {
  if (FrameRenderer* r = Current(); r && r->DrawFrame()) r->device()->Present();
}

bool Renderer::CaptureFrame(PixelImage& image) {
  FrameRenderer* r = Current();
  return r && r->DrawFrame() && r->device()->ReadPixels(image);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  PixelImage image;
  if (!CaptureFrame(image)) {
    Log::Write("render: no frame to save as " + path + " (no window)");
    return false;
  }
  return Current()->device()->SavePngFile(path, image);
}

const Renderer::FrameStats& Renderer::lastFrameStats() {
  return Current() ? Current()->stats() : kNoStats;
}

GlyphAtlas* Renderer::glyphAtlas() {
  return Current() ? Current()->atlas() : nullptr;
}

}  // namespace Velmora::Platform
