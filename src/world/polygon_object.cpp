/*
 * Loads polygon bodies from binary archive entries, copies them for placement, and sets their rest
 * height, face colours and rotation. LoadBody calls ReadBody, which reads the whole entry, checks
 * it field by field, builds the geometry in local vectors and moves it into the object at the end.
 * CreateFromTemplate duplicates that geometry so that each copy has its own arrays. The arrays are
 * tied together by index: face corners and face centres both index vertices, viewVertices has a
 * slot for each of those points, and screenFaces runs parallel to faces. visibleFaces points into
 * faces and has to be rebuilt when faces gets new storage.
 */
#include "world/polygon_object.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "data/little_endian.h"
#include "data/res_mgr.h"
#include "world/map.h"
#include "world/map_records.h"

namespace vavodor {

namespace {

constexpr uint32_t kBodyHeaderSize = 8;  // V, F
constexpr uint32_t kBodyVertexSize = 12;
constexpr uint32_t kBodyFieldSize = 4;
constexpr int32_t kColourCount = 256;  // entries of a palette

// The bytes of a ".BOD" entry, read whole, with bounds-checked fields.
class BodyReader {
 public:
  BodyReader(const char* name, std::unique_ptr<uint8_t[]> bytes, uint32_t size)
      : name(name), bytes(std::move(bytes)), size(size) {}

  // The field at offset, or a failure naming what was being read.
  Status Field(uint64_t offset, const std::string& what, int32_t& value) const {
    // The 64-bit offset keeps the sum from wrapping. In an entry of 10 bytes a field at 4 ends at
    // 8 and is read; one at 8 would end at 12 and fails, leaving value untouched.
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
  // Borrowed: the caller's string has to outlive the reader, which owns only the bytes.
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
  // Read takes its length as a signed 32-bit number, so a larger size could not be passed on.
  if (size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    return Status::Error(std::string(name) + ": body entry of " + std::to_string(size) +
                         " bytes is too large");
  }
  // The nothrow form gives null instead of an exception, so the message can state the size that
  // did not fit in memory.
  bytes.reset(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
  if (bytes == nullptr) {
    return Status::Error(std::string(name) + ": out of memory for a body entry of " +
                         std::to_string(size) + " bytes");
  }
  if (size == 0) {
    return Status::Ok();  // too short, which the header read reports
  }
  // A failed seek counts as -1, which never equals the size and is reported as 0 bytes read.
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
  // Cross product of the edges p0 to p1 and p1 to p2, so the order of the corners decides which
  // side the normal points to.
  int64_t n[3] = {int64_t{a.y} * b.z - int64_t{a.z} * b.y, int64_t{a.z} * b.x - int64_t{a.x} * b.z,
                  int64_t{a.x} * b.y - int64_t{a.y} * b.x};
  // With each component held to 2^30, a square is at most 2^60 and the sum of three stays below
  // 2^63, so the length test itself cannot overflow.
  constexpr int64_t kSquareRoom = int64_t{1} << 30;
  const auto tooLong = [&n] {
    for (int64_t c : n) {
      if (c > kSquareRoom || c < -kSquareRoom)
        return true;
    }
    return n[0] * n[0] + n[1] * n[1] + n[2] * n[2] > std::numeric_limits<int32_t>::max();
  };
  // A right-angled corner with edges of 300 units gives a component of 90000, whose square of 8.1
  // billion is too large. One halving to 45000 gives 2.025 billion, which fits. With edges of 200
  // the square is 1.6 billion and nothing is halved.
  while (tooLong()) {
    for (int64_t& c : n)
      c /= 2;
  }
  Vec3 normal{static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]), static_cast<int32_t>(n[2])};
  NormalizeVector(normal, static_cast<float>(kNormalLength));
  return normal;
}

}  // namespace

Status PolygonObject::LoadBody(Map& owner, int32_t newMode, ResMgr& resMgr, const char* name) {
  // The arrays grow with the entry, which can be as large as the archive.
  try {
    return ReadBody(owner, newMode, resMgr, name);
  } catch (const std::bad_alloc&) {
    return Status::Error(std::string(name) + ": out of memory for the body");
  }
}

// The entry holds V, F, then V vertices of three fields, then F faces, each a corner count
// followed by that many vertex indices. A single triangle on three vertices takes 8 + 36 + 4 + 12
// = 60 bytes. Bytes after the last face are ignored.
Status PolygonObject::ReadBody(Map& owner, int32_t newMode, ResMgr& resMgr, const char* name) {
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
  // Computed in 64 bits, since a large vertex count times 12 would wrap in 32. The comparison with
  // the size comes before the vertex array is allocated, so a false count cannot ask for more
  // memory than the entry justifies.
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
  // The face count needs no check in advance: each face takes at least the 4 bytes of its corner
  // count, so a count that is too high fails at the first field past the end.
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
    // Walks over the corners of faces that are not kept as well, so that the offset ends on the
    // next face's corner count. The indices of such faces are not checked.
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
  // One extra point per kept face follows the vertices and holds its centre. With 8 vertices and 6
  // faces there are 14 points, and the centre of face 2 is point 10.
  points.resize(static_cast<size_t>(v) + kept.size());
  std::vector<ScreenFace> screens(kept.size());
  for (int32_t i = 0; i < keptCount; ++i) {
    BodyFace& face = kept[i];
    // Only the first three corners count; the fourth corner of a quad does not influence the
    // normal.
    face.normal =
        FaceNormal(points[face.indices[0]], points[face.indices[1]], points[face.indices[2]]);
    Vec3 sum;
    for (int32_t k = 0; k < face.indexCount; ++k) {
      sum.x += points[face.indices[k]].x;
      sum.y += points[face.indices[k]].y;
      sum.z += points[face.indices[k]].z;
    }
    // The mean is truncated toward zero: corner x values of 0, 5 and 5 give 10 / 3 = 3.
    points[v + i] = Vec3{sum.x / face.indexCount, sum.y / face.indexCount, sum.z / face.indexCount};
    face.centre = v + i;
    screens[i].capacity = 2 * face.indexCount;
    screens[i].points.resize(static_cast<size_t>(screens[i].capacity));
  }

  // Everything is allocated before the object changes, so a failure leaves it as it was.
  std::vector<Vec3> view(points.size());
  std::vector<BodyFace*> visible(kept.size());
  for (int32_t i = 0; i < keptCount; ++i)
    visible[i] = &kept[i];  // moving the vector keeps its elements where they are
  map = &owner;
  mode = newMode;
  // Excludes the centres appended to vertices, so PlaceOnFloor looks at real corners only. The
  // face count likewise covers just the kept triangles and quads, not the F of the entry.
  vertexCount = v;
  faceCount = keptCount;
  vertices = std::move(points);
  viewVertices = std::move(view);
  faces = std::move(kept);
  screenFaces = std::move(screens);
  visibleFaces = std::move(visible);
  visibleCount = 0;
  return Status::Ok();
}

// Copies the geometry and the colours stored in the faces. Position, angles, flags, spin rates and
// the object's own colour fields are not carried over; the caller sets them.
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
  // Built anew rather than copied, because the template's pointers lead to the template's faces.
  copy->visibleFaces.resize(copy->faces.size());
  for (int32_t i = 0; i < copy->faceCount; ++i)
    copy->visibleFaces[i] = &copy->faces[i];
  return copy;
}

void PolygonObject::PlaceOnFloor() {
  if (sector == nullptr || vertexCount == 0) {
    return;  // not placed in any region: there is no floor to rest on
  }
  // Taken from the model's vertices before any rotation, so tilting the object by rotX or rotZ
  // does not change its rest height.
  int32_t lowest = vertices[0].y;
  for (int32_t i = 1; i < vertexCount; ++i)
    lowest = std::min(lowest, vertices[i].y);
  // Puts the lowest vertex exactly on the floor: with a floor at 64 and a lowest vertex at -20, y
  // becomes 84. An earlier y is overwritten.
  y = sector->floorHeight - lowest;
}

// The palette must hold 256 entries of three bytes, 768 in all. The colour fields keep the numbers
// as given; only the search uses the clamped ones.
void PolygonObject::ResetColors(int32_t r, int32_t g, int32_t b, const uint8_t* palette) {
  red = r;
  green = g;
  blue = b;
  // Squared distance in RGB, the values held to 0 … 255 first so that any typed number finds a
  // colour; the lowest index wins a tie.
  const int32_t want[3] = {std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)};
  int32_t nearest = 0;
  // The largest possible distance is 3 × 255² = 195075, so entry 0 always replaces this start
  // value.
  int32_t best = std::numeric_limits<int32_t>::max();
  for (int32_t i = 0; i < kColourCount; ++i) {
    int32_t distance = 0;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t d = want[k] - palette[i * 3 + k];
      distance += d * d;
    }
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  SetFaceColour(nearest);
}

// Stores the colour in the object and in each face, since the faces carry their own. The value is
// not checked here: ResetColors passes a palette index, and the placement reader tests its row
// first. The red, green and blue fields stay as they are.
void PolygonObject::SetFaceColour(int32_t colour) {
  colorIndex = colour;
  for (BodyFace& face : faces)
    face.colour = colour;
}

// Each call advances the flagged axes by one step of their rates. At 2048 units to a turn, a rate
// of 32 comes round after 64 calls. The angles are not reduced to a single turn here, so they can
// lie outside 0 … 2047 or be negative.
void PolygonObject::Spin() {
  if (flags & kSpinX)
    rotX += spinX;
  if (flags & kSpinY)
    yaw += spinY;
  if (flags & kSpinZ)
    rotZ += spinZ;
}

}  // namespace vavodor
