// One frame's triangles, gathered in drawing order and handed to the device in as few calls
// as possible. An item joins an earlier batch with the same texture when nothing drawn in
// between overlaps it, so interleaved sprites and labels that do not touch still share a
// call; overlapping items keep their order exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/GraphicsDevice.h"

namespace Velmora::Platform {

class DrawList {
 public:
  // An item's extent in device pixels.
  struct Bounds {
    float x0, y0, x1, y1;
    bool Overlaps(const Bounds& o) const {
      return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
  };

  // How many batches back an item may look for a partner; bounds the cost per item.
  static constexpr int kLookBack = 8;

  // Starts a frame for an output of `width` × `height` device pixels; items entirely outside
  // it are dropped.
  void Begin(int width, int height);

  // Clips the items added from now on (items wholly outside the clip are dropped); nullopt
  // stops clipping.
  void SetClip(std::optional<PixelRect> clip);

  // Adds one item: indexed triangles over `vertices`, drawn with `texture`.
  void Add(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
           int indexCount);
  // Adds a quad given corner by corner around its edge.
  void AddQuad(TextureId texture, const Vertex (&corners)[4]);
  // The same for a caller that knows the quad's bounds already.
  void AddQuad(TextureId texture, const Vertex (&corners)[4], const Bounds& bounds);

  // Draws every batch in order and empties the list; with `keep` the batches stay, so the
  // same triangles can be drawn again (into another target, say).
  void Flush(GraphicsDevice& device, bool keep = false);
  // Empties the list without drawing.
  void Discard();
  // Sets the colour of every waiting vertex to (r, g, b), keeping its alpha: the same shapes
  // drawn as plain coverage.
  void Paint(uint8_t r, uint8_t g, uint8_t b);
  // The device pixels covered by the waiting batches, rounded outwards and limited to the
  // output. False when nothing is waiting.
  bool CoveredPixels(PixelRect& out) const;

  // What the last Flush sent, for diagnostics and tests.
  int lastDrawCalls() const { return lastDrawCalls_; }
  int lastVertices() const { return lastVertices_; }
  // Batches waiting for Flush.
  int pendingBatches() const { return static_cast<int>(used_); }
  // Vertex count and texture of a waiting batch, for tests.
  size_t batchVertexCount(size_t batch) const { return batches_[batch].vertices.size(); }
  TextureId batchTexture(size_t batch) const { return batches_[batch].texture; }

 private:
  struct Batch {
    TextureId texture = 0;
    int clip = -1;  // index into clips_, -1 for none
    Bounds bounds{};
    std::vector<Vertex> vertices;
    std::vector<int> indices;
  };

  Batch& TargetBatch(TextureId texture, const Bounds& bounds);
  bool OutsideClip(const Bounds& bounds) const;

  std::vector<Batch> batches_;  // the first used_ are live; the rest keep their memory
  size_t used_ = 0;
  std::vector<PixelRect> clips_;
  int clip_ = -1;
  float width_ = 0, height_ = 0;
  int lastDrawCalls_ = 0;
  int lastVertices_ = 0;
};

}  // namespace Velmora::Platform
