/*
 * Turns a line's points into one batch of triangles on the draw list. Draw runs its cheap tests
 * first: point count, width and tint, then the band's bounds against the output; only then does it
 * fetch a texture and build the mesh. Points and mesh live in one static scratch shared by all
 * lines, so two Draw calls must not overlap.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/render/PolylineMesh.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteTextures.h"
#include "platform/scene/Transform.h"

namespace Velmora::Platform {

namespace {
// Lines are drawn one after another, so one set of buffers serves them all.
struct Scratch {
  std::vector<Vec2> points;
  PolylineMesh mesh;
};
Scratch& SharedScratch() {
  static Scratch scratch;
  return scratch;
}
}  // namespace

// A negative count is taken as 0 and empties the line. `points` must not point into `positions`,
// which assign overwrites.
void LineRenderer::SetPositions(const Vec3* points, int count) {
  positions.assign(points, points + std::max(count, 0));
}

void LineRenderer::SetPosition(int index, Vec3 point) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = point;
}

void LineRenderer::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("sortingOrder", sortingOrder);
  f("positions", positions);
  f("width", width);
  f("useWorldSpace", useWorldSpace);
  f("material", material);
}

void LineRenderer::Draw(DrawContext& context) {
  // The negated comparison also refuses a NaN width.
  if (positions.size() < 2 || !(width > 0)) return;
  const Color tint{material.color.r * color.r, material.color.g * color.g,
                   material.color.b * color.b, material.color.a * color.a};
  const Rgba8 rgba = context.VertexColor(tint);
  if (rgba.a == 0) return;

  Scratch& scratch = SharedScratch();
  scratch.points.clear();
  // Only the points go through the object's transform, and their z is dropped; the width is
  // applied later, in world units, so scaling the object does not thicken the line.
  const Affine2 toWorld =
      useWorldSpace ? Affine2{} : Affine2::Of(transform().worldMatrix());
  for (const Vec3& p : positions) scratch.points.push_back(toWorld.Apply({p.x, p.y}));

  // The band's bounds, widened by the mitre limit so a spiking join is not cut off.
  const float reach = width / 2 * PolylineMesh::kMitreLimit;
  Vec2 low = scratch.points[0], high = low;
  for (const Vec2& p : scratch.points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  // The view can flip y, so a and b need not be the low and high corners; the test takes the
  // minimum and maximum on each axis. A width of 0.1 widens the bounds by 0.1 / 2 × 4 = 0.2 units.
  const Vec2 a = context.view.Apply(low - Vec2{reach, reach});
  const Vec2 b = context.view.Apply(high + Vec2{reach, reach});
  if (std::max(a.x, b.x) < 0 || std::max(a.y, b.y) < 0 ||
      std::min(a.x, b.x) > static_cast<float>(context.outputWidth) ||
      std::min(a.y, b.y) > static_cast<float>(context.outputHeight)) {
    return;
  }

  TextureId texture = 0;
  if (!material.texture.empty()) {
    // Stretched over one dash, or over the whole line when solid; never thinner than the
    // picture's own aspect at the line's width.
    const float ppu = context.view.ScaleX();
    float along = material.dashed() ? material.dashLength : 0;
    if (!material.dashed()) {
      for (size_t i = 1; i < scratch.points.size(); ++i) {
        along += Vec2::Distance(scratch.points[i - 1], scratch.points[i]);
      }
    }
    float pixelWidth = along * ppu;
    const Vec2 declared = material.texture.pixelSize();
    if (declared.x > 0 && declared.y > 0) {
      pixelWidth = std::max(pixelWidth, width * ppu * declared.x / declared.y);
    }
    const TextureInfo info =
        SpriteTextures::Get(*material.texture.asset(), context.device, pixelWidth, context.frame);
    // A line whose texture cannot be had is skipped, not painted in plain colour.
    if (!info) return;
    texture = info.id;
  }

  PolylineMesh& mesh = scratch.mesh;
  mesh.Build(scratch.points.data(), static_cast<int>(scratch.points.size()), width,
             material.dashLength, material.gapLength, context.view, rgba);
  if (mesh.empty()) return;
  context.list.Add(texture, mesh.vertices().data(), static_cast<int>(mesh.vertices().size()),
                   mesh.indices().data(), static_cast<int>(mesh.indices().size()));
}

}  // namespace Velmora::Platform
