// A small rigid body placed in the world: triangles and quadrilaterals of one colour each, shaded
// by the map's fixed light direction and by the distance light of the sector it stands in, and
// optionally spinning about its own axes.
//
// The polygon-object list loads each ".BOD" body once into a template (LoadBody); every placed
// body is a copy (CreateFromTemplate) positioned and coloured by the placed-object list. The
// renderer (render/polygon_drawer.h) projects the bodies of each region it projects once per
// frame, which turns the body by its spin (Spin), and draws them in every drawing of that region;
// what it works out in between it keeps in the body's view buffers. Everything a frame needs is
// allocated at load. Single-threaded, like the renderer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/status.h"
#include "world/fixed_math.h"
#include "world/map_records.h"
#include "world/world_object.h"

namespace vavodor {

class ResMgr;

// PolygonObject::mode of every loaded body: turned by the object's three angles and drawn.
inline constexpr int32_t kTurnedBody = 1;
// The colour row of a fresh face.
inline constexpr int32_t kDefaultFaceColour = 150;
inline constexpr int32_t kDefaultColourValue = 128;  // red, green, blue of a fresh object
// Length of every face normal and of the light direction.
inline constexpr int32_t kNormalLength = 512;
// Spin flags of WorldObject::flags.
inline constexpr uint32_t kSpinX = 1;
inline constexpr uint32_t kSpinY = 2;
inline constexpr uint32_t kSpinZ = 4;

struct BodyFace {
  std::array<int32_t, 4> indices = {};  // corners, vertex indices 0 … vertexCount − 1
  int32_t indexCount = 0;               // 3 or 4
  int32_t centre = 0;                   // index of its centre point in viewVertices
  Vec3 normal;                          // model space, length kNormalLength
  int32_t colour = kDefaultFaceColour;  // colour row of the colour lookup table
  uint32_t visibleFrame = 0;            // the renderer's last frame in which it faced the camera
};

// A visible face projected to the screen by the renderer.
struct ScreenFace {
  std::vector<PolygonPoint> points;  // 22.10 screen; room for capacity points
  int32_t pointCount = 0;            // 0 when nothing of the face is to be drawn
  int32_t colour = 0;                // palette index after the fixed light
  int32_t capacity = 0;              // 2 × the corners of the face, at least 6
};

class PolygonObject : public WorldObject {
 public:
  // Makes this object a template holding the body of the ".BOD" entry name (little-endian
  // 32-bit: vertex count V, face count F, V × (x, y, z), then each face's corner count n and
  // its n vertex indices). Faces of other than 3 or 4 corners are dropped. Fails, naming the
  // body, when the entry is missing or shorter than its counts say, or a face refers to a
  // vertex outside 0 … V − 1; the object is then left as it was.
  Status LoadBody(Map& owner, int32_t newMode, ResMgr& resMgr, const char* name);
  // A placeable copy of this template with its own arrays; spin rates 10, 20, 40, colour row
  // 150, colour values 128. Position, angles and colours are the caller's to set.
  std::unique_ptr<PolygonObject> CreateFromTemplate() const;
  // Rests the unturned body's lowest vertex on its sector's floor.
  void PlaceOnFloor() override;
  void Accept(ObjectVisitor& visitor) override { visitor.Visit(*this); }
  // Turns the body by the spin rates about the axes its spin flags name; the renderer calls it
  // once for every frame in which the body faces the camera.
  void Spin();
  // The editor's colour: keeps (r, g, b) as red, green and blue, and gives every face the colour
  // row of the palette colour nearest to it (palette: 256 × red, green, blue, 0 … 255 each).
  // The faces are lit from that row as from any other.
  void ResetColors(int32_t r, int32_t g, int32_t b, const uint8_t* palette);
  // Every face gets the colour row colour, and so does colorIndex.
  void SetFaceColour(int32_t colour);

  int32_t mode = 0;             // kTurnedBody once a body is loaded
  std::vector<Vec3> vertices;   // the V model vertices, then one centre per face
  std::vector<BodyFace> faces;  // the kept faces, in file order
  int32_t vertexCount = 0;
  int32_t faceCount = 0;
  int32_t colorIndex = kDefaultFaceColour;
  int32_t red = kDefaultColourValue;  // the editor's colour; not used for drawing
  int32_t green = kDefaultColourValue;
  int32_t blue = kDefaultColourValue;

  // The renderer's view of the body in the frame, sized at load.
  std::vector<Vec3> viewVertices;       // camera space: 24.8 vertices, whole-unit centres
  std::vector<BodyFace*> visibleFaces;  // facing the camera this frame, far to near
  std::vector<ScreenFace> screenFaces;  // by position in visibleFaces
  int32_t visibleCount = 0;             // entries of visibleFaces in use
 private:
  // LoadBody's work; it may throw std::bad_alloc, which LoadBody turns into a failure.
  Status ReadBody(Map& owner, int32_t newMode, ResMgr& resMgr, const char* name);
};

}  // namespace vavodor
