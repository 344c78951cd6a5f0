// Renderer: draws one frame of the current world.
//
// Each enabled camera, in depth order, clears (if it says so) and draws the world-space
// graphics on layers in its culling mask, sorted by (sortingOrder, creation order); then
// every root canvas draws its elements in hierarchy order, and last the frame's
// immediate-mode labels (ImmediateGui). Triangles are batched by
// texture (DrawList), so thousands of sprites cost a handful of device calls. Masked sprites
// are composed through the sprite masks at their place in that order (MaskCompositor).
//
// Without a device (headless runs, tests without a window) every call does nothing, and
// components keep working: nothing here is needed for the game to run.
//
// The app, after opening the window: Renderer::SetDevice(&window->device()); every frame,
// after the tweens: Renderer::RenderFrame(); before closing the window:
// Renderer::SetDevice(nullptr).
#pragma once

#include <string>

#include "platform/render/GraphicsDevice.h"

namespace Velmora::Platform {

class GlyphAtlas;

class Renderer {
 public:
  struct FrameStats {
    int drawCalls = 0;
    int vertices = 0;
    int worldGraphics = 0;  // world-space graphics asked to draw, over all cameras
    int uiGraphics = 0;
    int maskedRuns = 0;  // runs of masked sprites composed through the masks
  };

  // Draws with `device` from now on (nullptr: draw nothing). Textures made on the previous
  // device are destroyed first, so call this while that device still exists.
  static void SetDevice(GraphicsDevice* device);
  static GraphicsDevice* device();

  // Draws the current state of the current world and presents it.
  static void RenderFrame();
  // Draws the current state and reads it back without presenting. False without a device.
  static bool CaptureFrame(PixelImage& image);
  // CaptureFrame, saved as a PNG file. False (with a log line) when that fails.
  static bool SaveScreenshot(const std::string& path);

  static const FrameStats& lastFrameStats();
  // The glyph cache, once a frame has been drawn; nullptr without a device or a font.
  static GlyphAtlas* glyphAtlas();
};

}  // namespace Velmora::Platform
