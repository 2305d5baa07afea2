#include "render/polygon_drawer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/canvas.h"
#include "render/face_fill.h"
#include "render/render_state.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/map_records.h"
#include "world/polygon_object.h"
#include "world/sine_table.h"

namespace vavodor {

namespace {

// A corner of a face near-clipped at kFaceNearDepth: at most two points per corner.
constexpr int32_t kMaxClippedCorners = 8;

// The 8.8 and 16.16 sine and cosine of one angle.
struct Turn {
  explicit Turn(int32_t angle) : sin16(Sine(angle)), cos16(Cosine(angle)) {}
  int32_t sin16;
  int32_t cos16;
  int32_t sin8() const { return sin16 >> 8; }
  int32_t cos8() const { return cos16 >> 8; }
};

int32_t Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The point of edge (from, to) at depth kFaceNearDepth (24.8), exactly one end lying nearer.
Vec3 CutAtNearDepth(const Vec3& from, const Vec3& to) {
  const int64_t ahead = int64_t{kFaceNearDepth} - from.z;
  const int64_t depth = int64_t{to.z} - from.z;
  return Vec3{static_cast<int32_t>(from.x + (ahead * (int64_t{to.x} - from.x)) / depth),
              static_cast<int32_t>(from.y + (ahead * (int64_t{to.y} - from.y)) / depth),
              kFaceNearDepth};
}

void TurnVertices(PolygonObject& body, const Camera& camera) {
  const Turn a(body.rotX);
  const Turn b(body.yaw);
  const Turn c(body.rotZ);
  const Turn t(camera.yaw);
  const int32_t sA = a.sin8(), cA = a.cos8(), sB = b.sin8(), cB = b.cos8();
  const int32_t sC = c.sin8(), cC = c.cos8(), sT = t.sin8(), cT = t.cos8();
  // 24.8 offset of the body's reference point from the eye.
  const int32_t rx = (body.x - camera.x) << 8;
  const int32_t ry = (body.y - camera.y + body.height) << 8;
  const int32_t rz = (body.z - camera.z) << 8;
  for (int32_t i = 0; i < body.vertexCount; ++i) {
    const Vec3& v = body.vertices[i];
    const int32_t y1 = v.y * cA + v.z * sA;
    const int32_t z1 = v.z * cA - v.y * sA;
    const int32_t x0 = v.x << 8;
    const int32_t x1 = (x0 * cB + z1 * sB) >> 8;
    const int32_t z2 = ((z1 * cB - x0 * sB) >> 8) + rz;
    const int32_t x2 = ((x1 * cC + y1 * sC) >> 8) + rx;
    const int32_t y2 = ((y1 * cC - x1 * sC) >> 8) + ry;
    body.viewVertices[i] = Vec3{(x2 * cT - z2 * sT) >> 8, y2, (z2 * cT + x2 * sT) >> 8};
  }
}

// The centres in whole units: every rotation product is brought back by 16 at once, so no
// step mixes whole units with 16.16 fractions.
void TurnCentres(PolygonObject& body, const Camera& camera) {
  const Turn a(body.rotX);
  const Turn b(body.yaw);
  const Turn c(body.rotZ);
  const Turn t(camera.yaw);
  const int32_t sA = a.sin16, cA = a.cos16, sB = b.sin16, cB = b.cos16;
  const int32_t sC = c.sin16, cC = c.cos16, sT = t.sin16, cT = t.cos16;
  const int32_t rx = body.x - camera.x;
  const int32_t ry = body.y - camera.y + body.height;
  const int32_t rz = body.z - camera.z;
  for (int32_t i = body.vertexCount; i < body.vertexCount + body.faceCount; ++i) {
    const Vec3& v = body.vertices[i];
    const int32_t y1 = (v.y * cA + v.z * sA) >> 16;
    const int32_t z1 = (v.z * cA - v.y * sA) >> 16;
    const int32_t x0 = v.x;
    const int32_t x1 = (x0 * cB + z1 * sB) >> 16;
    const int32_t z2 = ((z1 * cB - x0 * sB) >> 16) + rz;
    const int32_t x2 = ((x1 * cC + y1 * sC) >> 16) + rx;
    const int32_t y2 = ((y1 * cC - x1 * sC) >> 16) + ry;
    body.viewVertices[i] = Vec3{(x2 * cT - z2 * sT) >> 16, y2, (z2 * cT + x2 * sT) >> 16};
  }
}

int32_t CollectFacingFaces(PolygonObject& body, const Camera& camera) {
  // The eye in model space; the same raised height moves the drawn body and this test together.
  Vec3 eye{body.x - camera.x, body.y + body.height - camera.y, body.z - camera.z};
  RotateZYX(eye, sineTable, -body.rotX, -body.yaw, -body.rotZ);
  eye = Vec3{-eye.x, -eye.y, -eye.z};
  int32_t n = 0;
  for (BodyFace& face : body.faces) {
    const Vec3& p0 = body.vertices[face.indices[0]];
    const Vec3 toCorner{p0.x - eye.x, p0.y - eye.y, p0.z - eye.z};
    // Seen exactly edge-on counts as facing.
    if (Dot(toCorner, face.normal) >= 0) {
      face.visibleFrame = frameNumber;
      body.visibleFaces[n++] = &face;
    }
  }
  return n;
}

void SortFarToNear(PolygonObject& body, int32_t n) {
  // A bubble sort that swaps only on a strictly nearer predecessor: equal depths keep their
  // file order.
  std::vector<BodyFace*>& faces = body.visibleFaces;
  const std::vector<Vec3>& view = body.viewVertices;
  for (int32_t pass = 0; pass < n; ++pass) {
    for (int32_t j = 0; j + 1 < n - pass; ++j) {
      if (view[faces[j + 1]->centre].z > view[faces[j]->centre].z) {
        std::swap(faces[j], faces[j + 1]);
      }
    }
  }
}

void ProjectFace(const PolygonObject& body, const BodyFace& face, ScreenFace& screen,
                 const Vec3& light) {
  Vec3 clipped[kMaxClippedCorners];
  int32_t k = 0;
  const int32_t room = std::min<int32_t>(kMaxClippedCorners, screen.capacity);
  Vec3 prev = body.viewVertices[face.indices[face.indexCount - 1]];
  for (int32_t i = 0; i < face.indexCount && k < room; ++i) {
    const Vec3 cur = body.viewVertices[face.indices[i]];
    if (prev.z >= kFaceNearDepth)
      clipped[k++] = prev;
    if ((prev.z < kFaceNearDepth) != (cur.z < kFaceNearDepth) && k < room) {
      clipped[k++] = CutAtNearDepth(prev, cur);
    }
    prev = cur;
  }
  if (k == 0) {
    screen.pointCount = 0;
    return;
  }
  const RenderState& rs = renderState;
  const int64_t focal8 = int64_t{rs.focal} << 8;
  const int32_t centre8 = rs.centerColumn << 8;
  const int32_t horizon8 = rs.horizonRow << 8;
  for (int32_t j = 0; j < k; ++j) {
    const Vec3& p = clipped[j];
    // 24.8 projected, then × 4 to 22.10.
    const int32_t sx = static_cast<int32_t>((p.x * focal8) / p.z);
    const int32_t sy = static_cast<int32_t>((p.y * focal8) / p.z);
    screen.points[j] = PolygonPoint{(sx + centre8) * 4, (horizon8 - sy) * 4};
  }
  screen.pointCount = k;
  // Lit by the fixed light: levels 64 … 192 of the face's colour row.
  const int32_t shade = std::clamp(Dot(face.normal, light) >> 9, 0, kNormalLength);
  // The row is kept to the table: a colour row the loaders refuse cannot read beyond it.
  const int32_t row = face.colour & 0xFF;
  screen.colour = rs.canvas->colorTable[row * 256 + 64 + (shade >> 2)];
}

}  // namespace

void ProjectPolygonObject(PolygonObject& object, const Camera* viewer) {
  object.drawn = 0;
  object.Transform(viewer);
  if (viewer == nullptr || object.mode != kTurnedBody || object.map == nullptr) {
    return;
  }
  const Camera& camera = *viewer;
  TurnVertices(object, camera);
  TurnCentres(object, camera);
  const int32_t n = CollectFacingFaces(object, camera);
  SortFarToNear(object, n);
  Vec3 light = object.map->lightDirection;
  RotateZYX(light, sineTable, -object.rotX, -object.yaw, -object.rotZ);
  for (int32_t i = 0; i < n; ++i)
    ProjectFace(object, *object.visibleFaces[i], object.screenFaces[i], light);
  if (n == 0) {
    return;  // no face towards the camera: not drawn, and the body does not turn
  }
  object.drawn = 1;
  object.visibleCount = n;
  const int32_t s = Sine(camera.yaw);
  const int32_t c = Cosine(camera.yaw);
  const int32_t dx = object.x - camera.x;
  const int32_t dz = object.z - camera.z;
  const int32_t across = (c * dx - s * dz) >> 16;
  const int32_t ahead = (s * dx + c * dz) >> 16;
  object.distanceKey = across * across + ahead * ahead;
  // The spin counts projected frames, not time.
  object.Spin();
}

void DrawPolygonObject(const PolygonObject& object) {
  const int32_t light =
      std::clamp(renderState.currentSector->intensity - (object.viewZ >> 14) + 128, kObjectDarkest,
                 kObjectBrightest);
  Canvas& canvas = *renderState.canvas;
  const ClipWindow& window = renderState.clipWindow;
  for (int32_t i = 0; i < object.visibleCount; ++i) {
    const ScreenFace& screen = object.screenFaces[i];
    if (screen.pointCount > 0 &&
        ClipFace(canvas, screen.points.data(), screen.pointCount, window) == 1) {
      FillPolygon(canvas, canvas.colorTable[screen.colour * 256 + light]);
    }
  }
}

}  // namespace vavodor
