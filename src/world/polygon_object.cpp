#include "world/polygon_object.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "data/little_endian.h"
#include "data/res_mgr.h"
#include "render/canvas.h"
#include "render/face_fill.h"
#include "render/render_state.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/map_records.h"
#include "world/sine_table.h"

namespace vavodor {

namespace {

constexpr uint32_t kBodyHeaderSize = 8;  // V, F
constexpr uint32_t kBodyVertexSize = 12;
constexpr uint32_t kBodyFieldSize = 4;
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

// The bytes of a ".BOD" entry, read whole, with bounds-checked fields.
class BodyReader {
 public:
  BodyReader(const char* name, std::unique_ptr<uint8_t[]> bytes, uint32_t size)
      : name(name), bytes(std::move(bytes)), size(size) {}

  // The field at offset, or a failure naming what was being read.
  Status Field(uint64_t offset, const std::string& what, int32_t& value) const {
    if (offset + kBodyFieldSize > size) {
      return Fail("the entry (" + std::to_string(size) + " bytes) ends before " + what);
    }
    value = DecodeI32(bytes.get() + offset);
    return Status::Ok();
  }
  Status Fail(const std::string& problem) const {
    return Status::Error(std::string(name) + ": " + problem);
  }

 private:
  const char* name;
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size;
};

Status ReadBodyEntry(ResMgr& resMgr, const char* name, std::unique_ptr<uint8_t[]>& bytes,
                     uint32_t& size) {
  ResEntry* entry = resMgr.FindEntry(name);
  if (entry == nullptr) {
    return Status::Error(std::string(name) + ": body entry not found in " + resMgr.FileName());
  }
  size = entry->size;
  if (size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    return Status::Error(std::string(name) + ": body entry of " + std::to_string(size) +
                         " bytes is too large");
  }
  bytes = std::make_unique<uint8_t[]>(size == 0 ? 1 : size);
  if (size == 0) {
    return Status::Ok();  // too short, which the header read reports
  }
  const int32_t got =
      resMgr.Seek(entry, 0) ? resMgr.Read(entry, bytes.get(), static_cast<int32_t>(size)) : -1;
  if (got != static_cast<int32_t>(size)) {
    return Status::Error(std::string(name) + ": read " + std::to_string(got < 0 ? 0 : got) +
                         " of " + std::to_string(size) + " bytes: " + resMgr.Error());
  }
  return Status::Ok();
}

// NormalizeVector squares in 32 bits, which a face some 200 units across already overflows.
// The cross product is taken in 64 bits and halved until its squared length fits: the same
// vector for every smaller face, the same direction for larger ones.
Vec3 FaceNormal(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
  const Vec3 a{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  const Vec3 b{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  int64_t n[3] = {int64_t{a.y} * b.z - int64_t{a.z} * b.y, int64_t{a.z} * b.x - int64_t{a.x} * b.z,
                  int64_t{a.x} * b.y - int64_t{a.y} * b.x};
  constexpr int64_t kSquareRoom = int64_t{1} << 30;
  const auto tooLong = [&n] {
    for (int64_t c : n) {
      if (c > kSquareRoom || c < -kSquareRoom)
        return true;
    }
    return n[0] * n[0] + n[1] * n[1] + n[2] * n[2] > std::numeric_limits<int32_t>::max();
  };
  while (tooLong()) {
    for (int64_t& c : n)
      c /= 2;
  }
  Vec3 normal{static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]), static_cast<int32_t>(n[2])};
  NormalizeVector(normal, static_cast<float>(kNormalLength));
  return normal;
}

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

}  // namespace

Status PolygonObject::LoadBody(Map& owner, int32_t newMode, ResMgr& resMgr, const char* name) {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size = 0;
  if (Status s = ReadBodyEntry(resMgr, name, bytes, size); !s.ok()) {
    return s;
  }
  const BodyReader body(name, std::move(bytes), size);
  int32_t v = 0;
  int32_t f = 0;
  if (Status s = body.Field(0, "the vertex count", v); !s.ok())
    return s;
  if (Status s = body.Field(4, "the face count", f); !s.ok())
    return s;
  if (v < 0 || f < 0) {
    return body.Fail("negative count of " + std::to_string(v < 0 ? v : f) +
                     (v < 0 ? " vertices" : " faces"));
  }
  const uint64_t facesAt = kBodyHeaderSize + uint64_t{kBodyVertexSize} * static_cast<uint32_t>(v);
  if (facesAt > size) {
    return body.Fail(std::to_string(v) + " vertices need " + std::to_string(facesAt) +
                     " bytes, the entry has " + std::to_string(size));
  }
  std::vector<Vec3> model(static_cast<size_t>(v));
  for (int32_t i = 0; i < v; ++i) {
    const uint64_t at = kBodyHeaderSize + uint64_t{kBodyVertexSize} * static_cast<uint32_t>(i);
    const std::string what = "vertex " + std::to_string(i);
    if (Status s = body.Field(at, what, model[i].x); !s.ok())
      return s;
    if (Status s = body.Field(at + 4, what, model[i].y); !s.ok())
      return s;
    if (Status s = body.Field(at + 8, what, model[i].z); !s.ok())
      return s;
  }

  std::vector<BodyFace> kept;
  uint64_t at = facesAt;
  for (int32_t i = 0; i < f; ++i) {
    const std::string what = "face " + std::to_string(i);
    int32_t n = 0;
    if (Status s = body.Field(at, what + "'s corner count", n); !s.ok())
      return s;
    at += kBodyFieldSize;
    if (n < 0) {
      return body.Fail(what + " has a negative corner count " + std::to_string(n));
    }
    if (at + uint64_t{kBodyFieldSize} * static_cast<uint32_t>(n) > size) {
      return body.Fail("the entry (" + std::to_string(size) + " bytes) ends inside " + what +
                       " of " + std::to_string(n) + " corners");
    }
    BodyFace face;
    face.indexCount = n;
    for (int32_t k = 0; k < n; ++k, at += kBodyFieldSize) {
      int32_t index = 0;
      if (Status s = body.Field(at, what, index); !s.ok())
        return s;
      if (n != 3 && n != 4)
        continue;  // read and dropped
      // A corner outside the vertex array would be read from anywhere; the body is refused.
      if (index < 0 || index >= v) {
        return body.Fail(what + " corner " + std::to_string(k) + " refers to vertex " +
                         std::to_string(index) + " of " + std::to_string(v));
      }
      face.indices[k] = index;
    }
    if (n == 3 || n == 4)
      kept.push_back(face);
  }

  const int32_t keptCount = static_cast<int32_t>(kept.size());
  std::vector<Vec3> points = std::move(model);
  points.resize(static_cast<size_t>(v) + kept.size());
  std::vector<ScreenFace> screens(kept.size());
  for (int32_t i = 0; i < keptCount; ++i) {
    BodyFace& face = kept[i];
    face.normal =
        FaceNormal(points[face.indices[0]], points[face.indices[1]], points[face.indices[2]]);
    Vec3 sum;
    for (int32_t k = 0; k < face.indexCount; ++k) {
      sum.x += points[face.indices[k]].x;
      sum.y += points[face.indices[k]].y;
      sum.z += points[face.indices[k]].z;
    }
    points[v + i] = Vec3{sum.x / face.indexCount, sum.y / face.indexCount, sum.z / face.indexCount};
    face.centre = v + i;
    screens[i].capacity = 2 * face.indexCount;
    screens[i].points.resize(static_cast<size_t>(screens[i].capacity));
  }

  map = &owner;
  mode = newMode;
  vertexCount = v;
  faceCount = keptCount;
  vertices = std::move(points);
  viewVertices.assign(vertices.size(), Vec3{});
  faces = std::move(kept);
  screenFaces = std::move(screens);
  visibleFaces.resize(faces.size());
  for (int32_t i = 0; i < faceCount; ++i)
    visibleFaces[i] = &faces[i];
  visibleCount = 0;
  return Status::Ok();
}

std::unique_ptr<PolygonObject> PolygonObject::CreateFromTemplate() const {
  auto copy = std::make_unique<PolygonObject>();
  copy->map = map;
  copy->mode = mode;
  copy->vertexCount = vertexCount;
  copy->faceCount = faceCount;
  copy->vertices = vertices;
  copy->viewVertices.assign(vertices.size(), Vec3{});
  copy->faces = faces;
  copy->screenFaces = screenFaces;
  copy->visibleFaces.resize(copy->faces.size());
  for (int32_t i = 0; i < copy->faceCount; ++i)
    copy->visibleFaces[i] = &copy->faces[i];
  return copy;
}

void PolygonObject::PlaceOnFloor() {
  if (sector == nullptr || vertexCount == 0) {
    return;  // not placed in any region: there is no floor to rest on
  }
  int32_t lowest = vertices[0].y;
  for (int32_t i = 1; i < vertexCount; ++i)
    lowest = std::min(lowest, vertices[i].y);
  y = sector->floorHeight - lowest;
}

void PolygonObject::ResetColors(int32_t /*r*/, int32_t /*g*/, int32_t /*b*/) {
  SetFaceColour(kDefaultFaceColour);
}

void PolygonObject::SetFaceColour(int32_t colour) {
  colorIndex = colour;
  for (BodyFace& face : faces)
    face.colour = colour;
}

void PolygonObject::Transform() {
  drawn = 0;
  WorldObject::Transform();
  const Camera* camera = currentCamera;
  if (camera == nullptr || mode != kTurnedBody || map == nullptr) {
    return;
  }
  const int32_t cx = camera->x;
  const int32_t cy = camera->y;
  const int32_t cz = camera->z;
  const int32_t theta = camera->yaw;
  TurnVertices(cx, cy, cz, theta);
  TurnCentres(cx, cy, cz, theta);
  const int32_t n = CollectFacingFaces(cx, cy, cz);
  SortFarToNear(n);
  Vec3 light = map->lightDirection;
  RotateZYX(light, sineTable, -rotX, -yaw, -rotZ);
  for (int32_t i = 0; i < n; ++i)
    ProjectFace(*visibleFaces[i], screenFaces[i], light);
  if (n == 0) {
    return;  // no face towards the camera: not drawn, and the body does not turn
  }
  drawn = 1;
  visibleCount = n;
  const int32_t s = Sine(theta);
  const int32_t c = Cosine(theta);
  const int32_t dx = x - cx;
  const int32_t dz = z - cz;
  const int32_t across = (c * dx - s * dz) >> 16;
  const int32_t ahead = (s * dx + c * dz) >> 16;
  distanceKey = across * across + ahead * ahead;
  // The spin counts projected frames, not time.
  if (flags & kSpinX)
    rotX += spinX;
  if (flags & kSpinY)
    yaw += spinY;
  if (flags & kSpinZ)
    rotZ += spinZ;
}

void PolygonObject::TurnVertices(int32_t camX, int32_t camY, int32_t camZ, int32_t theta) {
  const Turn a(rotX);
  const Turn b(yaw);
  const Turn c(rotZ);
  const Turn t(theta);
  const int32_t sA = a.sin8(), cA = a.cos8(), sB = b.sin8(), cB = b.cos8();
  const int32_t sC = c.sin8(), cC = c.cos8(), sT = t.sin8(), cT = t.cos8();
  // 24.8 offset of the body's reference point from the eye.
  const int32_t rx = (x - camX) << 8;
  const int32_t ry = (y - camY + height) << 8;
  const int32_t rz = (z - camZ) << 8;
  for (int32_t i = 0; i < vertexCount; ++i) {
    const Vec3& v = vertices[i];
    const int32_t y1 = v.y * cA + v.z * sA;
    const int32_t z1 = v.z * cA - v.y * sA;
    const int32_t x0 = v.x << 8;
    const int32_t x1 = (x0 * cB + z1 * sB) >> 8;
    const int32_t z2 = ((z1 * cB - x0 * sB) >> 8) + rz;
    const int32_t x2 = ((x1 * cC + y1 * sC) >> 8) + rx;
    const int32_t y2 = ((y1 * cC - x1 * sC) >> 8) + ry;
    viewVertices[i] = Vec3{(x2 * cT - z2 * sT) >> 8, y2, (z2 * cT + x2 * sT) >> 8};
  }
}

// The centres in whole units: every rotation product is brought back by 16 at once, so no
// step mixes whole units with 16.16 fractions.
void PolygonObject::TurnCentres(int32_t camX, int32_t camY, int32_t camZ, int32_t theta) {
  const Turn a(rotX);
  const Turn b(yaw);
  const Turn c(rotZ);
  const Turn t(theta);
  const int32_t sA = a.sin16, cA = a.cos16, sB = b.sin16, cB = b.cos16;
  const int32_t sC = c.sin16, cC = c.cos16, sT = t.sin16, cT = t.cos16;
  const int32_t rx = x - camX;
  const int32_t ry = y - camY + height;
  const int32_t rz = z - camZ;
  for (int32_t i = vertexCount; i < vertexCount + faceCount; ++i) {
    const Vec3& v = vertices[i];
    const int32_t y1 = (v.y * cA + v.z * sA) >> 16;
    const int32_t z1 = (v.z * cA - v.y * sA) >> 16;
    const int32_t x0 = v.x;
    const int32_t x1 = (x0 * cB + z1 * sB) >> 16;
    const int32_t z2 = ((z1 * cB - x0 * sB) >> 16) + rz;
    const int32_t x2 = ((x1 * cC + y1 * sC) >> 16) + rx;
    const int32_t y2 = ((y1 * cC - x1 * sC) >> 16) + ry;
    viewVertices[i] = Vec3{(x2 * cT - z2 * sT) >> 16, y2, (z2 * cT + x2 * sT) >> 16};
  }
}

int32_t PolygonObject::CollectFacingFaces(int32_t camX, int32_t camY, int32_t camZ) {
  // The eye in model space; the same raised height moves the drawn body and this test together.
  Vec3 eye{x - camX, y + height - camY, z - camZ};
  RotateZYX(eye, sineTable, -rotX, -yaw, -rotZ);
  eye = Vec3{-eye.x, -eye.y, -eye.z};
  int32_t n = 0;
  for (BodyFace& face : faces) {
    const Vec3& p0 = vertices[face.indices[0]];
    const Vec3 toCorner{p0.x - eye.x, p0.y - eye.y, p0.z - eye.z};
    // Seen exactly edge-on counts as facing.
    if (Dot(toCorner, face.normal) >= 0) {
      face.visibleFrame = frameNumber;
      visibleFaces[n++] = &face;
    }
  }
  return n;
}

void PolygonObject::SortFarToNear(int32_t n) {
  // A bubble sort that swaps only on a strictly nearer predecessor: equal depths keep their
  // file order.
  for (int32_t pass = 0; pass < n; ++pass) {
    for (int32_t j = 0; j + 1 < n - pass; ++j) {
      if (viewVertices[visibleFaces[j + 1]->centre].z > viewVertices[visibleFaces[j]->centre].z) {
        std::swap(visibleFaces[j], visibleFaces[j + 1]);
      }
    }
  }
}

void PolygonObject::ProjectFace(const BodyFace& face, ScreenFace& screen, const Vec3& light) {
  Vec3 clipped[kMaxClippedCorners];
  int32_t k = 0;
  const int32_t room = std::min<int32_t>(kMaxClippedCorners, screen.capacity);
  Vec3 prev = viewVertices[face.indices[face.indexCount - 1]];
  for (int32_t i = 0; i < face.indexCount && k < room; ++i) {
    const Vec3 cur = viewVertices[face.indices[i]];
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

void PolygonObject::Draw() {
  const int32_t light = std::clamp(renderState.currentSector->intensity - (viewZ >> 14) + 128,
                                   kObjectDarkest, kObjectBrightest);
  Canvas& canvas = *renderState.canvas;
  const ClipWindow& window = renderState.clipWindow;
  for (int32_t i = 0; i < visibleCount; ++i) {
    const ScreenFace& screen = screenFaces[i];
    if (screen.pointCount > 0 &&
        ClipFace(canvas, screen.points.data(), screen.pointCount, window) == 1) {
      FillPolygon(canvas, canvas.colorTable[screen.colour * 256 + light]);
    }
  }
}

}  // namespace vavodor
