/*
 * Turns a stream of triangle items into a short run of batches, each with one texture and one
 * clip. An item's bounds are tested against the output and the current clip, then TargetBatch
 * picks the batch its vertices and indices are appended to. Begin comes first, since it sets the
 * output size used for culling. Batches refer to clips by index, so the two are emptied together,
 * and emptying only resets a count so that vertex memory is reused.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform {

void DrawList::Begin(int width, int height) {
  used_ = 0;
  clips_.clear();
  clip_ = -1;
  width_ = static_cast<float>(width);
  height_ = static_cast<float>(height);
}

void DrawList::SetClip(std::optional<PixelRect> clip) {
  if (!clip) {
    clip_ = -1;
    return;
  }
  // Setting an equal rectangle again still makes a new index, and batches with different indices
  // do not merge.
  clips_.push_back(*clip);
  clip_ = static_cast<int>(clips_.size()) - 1;
}

bool DrawList::OutsideClip(const Bounds& bounds) const {
  if (clip_ < 0) return false;
  const PixelRect& c = clips_[static_cast<size_t>(clip_)];
  // Touching edges count as inside: with x = 10 and w = 20, an item starting at 30 stays and one
  // starting at 30.5 is dropped.
  return bounds.x1 < static_cast<float>(c.x) || bounds.y1 < static_cast<float>(c.y) ||
         bounds.x0 > static_cast<float>(c.x + c.w) || bounds.y0 > static_cast<float>(c.y + c.h);
}

DrawList::Batch& DrawList::TargetBatch(TextureId texture, const Bounds& bounds) {
  // With 20 live batches the search covers indices 19 down to 12; the comparison keeps the
  // unsigned subtraction from wrapping below 8.
  const size_t stop = used_ > static_cast<size_t>(kLookBack) ? used_ - kLookBack : 0;
  for (size_t i = used_; i > stop; --i) {
    Batch& batch = batches_[i - 1];
    // Tested before the overlap, because an item appended to its own batch still draws after what
    // that batch holds.
    if (batch.texture == texture && batch.clip == clip_) {
      batch.bounds.x0 = std::min(batch.bounds.x0, bounds.x0);
      batch.bounds.y0 = std::min(batch.bounds.y0, bounds.y0);
      batch.bounds.x1 = std::max(batch.bounds.x1, bounds.x1);
      batch.bounds.y1 = std::max(batch.bounds.y1, bounds.y1);
      return batch;
    }
    // Moving further back would draw the item beneath this batch. The bounds are a union, so a gap
    // between its items also stops the search, which costs a batch but keeps the order.
    if (batch.bounds.Overlaps(bounds)) break;
  }
  // Growing the vector can move the batches, so a returned reference holds only until the next
  // call.
  if (used_ == batches_.size()) batches_.emplace_back();
  Batch& batch = batches_[used_++];
  batch.texture = texture;
  batch.clip = clip_;
  batch.bounds = bounds;
  batch.vertices.clear();
  batch.indices.clear();
  return batch;
}

void DrawList::Add(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  Bounds bounds{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
  for (int i = 1; i < vertexCount; ++i) {
    bounds.x0 = std::min(bounds.x0, vertices[i].x);
    bounds.y0 = std::min(bounds.y0, vertices[i].y);
    bounds.x1 = std::max(bounds.x1, vertices[i].x);
    bounds.y1 = std::max(bounds.y1, vertices[i].y);
  }
  if (bounds.x1 < 0 || bounds.y1 < 0 || bounds.x0 > width_ || bounds.y0 > height_) return;
  if (OutsideClip(bounds)) return;

  Batch& batch = TargetBatch(texture, bounds);
  const int base = static_cast<int>(batch.vertices.size());
  batch.vertices.insert(batch.vertices.end(), vertices, vertices + vertexCount);
  // Indices count from the item's own first vertex: in a batch already holding 4 vertices, index 2
  // becomes 6.
  for (int i = 0; i < indexCount; ++i) batch.indices.push_back(base + indices[i]);
}

void DrawList::AddQuad(TextureId texture, const Vertex (&corners)[4]) {
  // Add for four corners, unrolled: most of a frame's items are quads.
  const Vertex* v = corners;
  const Bounds bounds{std::min(std::min(v[0].x, v[1].x), std::min(v[2].x, v[3].x)),
                      std::min(std::min(v[0].y, v[1].y), std::min(v[2].y, v[3].y)),
                      std::max(std::max(v[0].x, v[1].x), std::max(v[2].x, v[3].x)),
                      std::max(std::max(v[0].y, v[1].y), std::max(v[2].y, v[3].y))};
  AddQuad(texture, corners, bounds);
}

// The bounds must enclose the corners, as they alone decide culling and overlap.
void DrawList::AddQuad(TextureId texture, const Vertex (&corners)[4], const Bounds& bounds) {
  if (bounds.x1 < 0 || bounds.y1 < 0 || bounds.x0 > width_ || bounds.y0 > height_) return;
  if (OutsideClip(bounds)) return;
  Batch& batch = TargetBatch(texture, bounds);
  const int base = static_cast<int>(batch.vertices.size());
  batch.vertices.insert(batch.vertices.end(), corners, corners + 4);
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  const int quad[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
  batch.indices.insert(batch.indices.end(), quad, quad + 6);
}

void DrawList::Discard() {
  used_ = 0;
  clips_.clear();
  clip_ = -1;
}

void DrawList::Paint(uint8_t r, uint8_t g, uint8_t b) {
  for (size_t i = 0; i < used_; ++i) {
    for (Vertex& v : batches_[i].vertices) v.color = {r, g, b, v.color.a};
  }
}

bool DrawList::CoveredPixels(PixelRect& out) const {
  if (used_ == 0) return false;
  Bounds all = batches_[0].bounds;
  for (size_t i = 1; i < used_; ++i) {
    const Bounds& b = batches_[i].bounds;
    all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
           std::max(all.y1, b.y1)};
  }
  // An extent from 10.2 to 19.5 gives 10 to 20, a width of 10.
  const int x0 = std::max(0, static_cast<int>(std::floor(all.x0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(all.y0)));
  const int x1 = std::min(static_cast<int>(width_), static_cast<int>(std::ceil(all.x1)));
  const int y1 = std::min(static_cast<int>(height_), static_cast<int>(std::ceil(all.y1)));
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void DrawList::Flush(GraphicsDevice& device, bool keep) {
  lastDrawCalls_ = 0;
  lastVertices_ = 0;
  // Assumes the device starts unclipped; the reset after the loop restores that.
  int activeClip = -1;
  for (size_t i = 0; i < used_; ++i) {
    const Batch& batch = batches_[i];
    if (batch.clip != activeClip) {
      device.SetClipRect(batch.clip < 0 ? nullptr : &clips_[batch.clip]);
      activeClip = batch.clip;
    }
    device.DrawGeometry(batch.texture, batch.vertices.data(),
                        static_cast<int>(batch.vertices.size()), batch.indices.data(),
                        static_cast<int>(batch.indices.size()));
    ++lastDrawCalls_;
    lastVertices_ += static_cast<int>(batch.vertices.size());
  }
  if (activeClip >= 0) device.SetClipRect(nullptr);
  // Kept batches need their clips too, so neither is cleared.
  if (!keep) Discard();
}

}  // namespace Velmora::Platform
