#include "platform/render/Renderer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontLocator.h"
#include "platform/render/FontRasterizer.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Graphic.h"
#include "platform/render/MaskCompositor.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteTextures.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {

namespace {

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
  // A world graphic with what it sorts by, side by side so that sorting reads no graphic.
  struct DrawKey {
    int order;
    uint64_t creation;
    Graphic* graphic;
    bool operator==(const DrawKey&) const = default;
    bool operator<(const DrawKey& o) const {
      return order != o.order ? order < o.order : creation < o.creation;
    }
  };
  void SortGraphics(Camera& camera);
  std::vector<DrawKey> found_;     // this pass's graphics in the world's walking order
  std::vector<DrawKey> lastFound_; // the same for the last pass that sorted
  std::vector<DrawKey> sorted_;
};

// Most frames show the same graphics in the same order as the last, so the sort is done
// only when what the walk found differs from what was sorted last time (with two cameras
// each pass sorts).
void FrameRenderer::SortGraphics(Camera& camera) {
  found_.clear();
  World::Current().ForEach<Graphic>([&](Graphic& graphic) {
    if (graphic.DrawsInWorld() && camera.Draws(graphic.gameObject().layer())) {
      found_.push_back({graphic.sortingOrder, graphic.creationIndex(), &graphic});
    }
  });
  if (found_ == lastFound_) return;  // keys hold the creation index: no stale pointer passes
  lastFound_ = found_;
  sorted_ = found_;
  std::sort(sorted_.begin(), sorted_.end());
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
    font_ = OpenFontRasterizer(choice.file, &error);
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

  SortGraphics(camera);

  // Masked graphics gather in their own list, composed as a run where the run ends.
  masks_.BeginPass();
  DrawContext masked = context.WithList(runList_);
  SpriteMaskInteraction run = SpriteMaskInteraction::None;
  for (const DrawKey& key : sorted_) {
    Graphic* graphic = key.graphic;
    const SpriteMaskInteraction interaction = graphic->MaskInteraction();
    if (interaction != run && run != SpriteMaskInteraction::None) {
      DrawMaskedRun(context, camera, run);
    }
    run = interaction;
    graphic->Draw(interaction == SpriteMaskInteraction::None ? context : masked);
  }
  if (run != SpriteMaskInteraction::None) DrawMaskedRun(context, camera, run);
  stats_.worldGraphics += static_cast<int>(sorted_.size());
}

void FrameRenderer::DrawCanvasNode(DrawContext& context, Transform& node, float alpha) {
  GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (group->enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  }
  if (alpha <= 0) return;
  if (RectTransform* rect = object.GetComponent<RectTransform>()) rect->Sync();
  context.alpha = alpha;
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (!graphic || !graphic->isActiveAndEnabled() || graphic->DrawsInWorld()) continue;
    graphic->Draw(context);
    ++stats_.uiGraphics;
  }
  for (Transform* child : node.children()) DrawCanvasNode(context, *child, alpha);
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
  for (Camera* camera : cameras_) {
    if (camera->clearFlags == Camera::ClearFlags::SolidColor) {
      Flush();  // what earlier cameras drew goes before the clear
      device_->Clear(camera->backgroundColor);
    }
    DrawCamera(context, *camera);
  }
  Flush();

  context.view = {1, 0, 0, -1, 0, static_cast<float>(height)};
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
    canvas->UpdateLayout();
    DrawCanvasNode(context, canvas->transform(), 1);
  }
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
  return SavePng(path, image);
}

const Renderer::FrameStats& Renderer::lastFrameStats() {
  return Current() ? Current()->stats() : kNoStats;
}

GlyphAtlas* Renderer::glyphAtlas() {
  return Current() ? Current()->atlas() : nullptr;
}

}  // namespace Velmora::Platform
