// Picking: the record of what drew each pixel names the surface or object the drawing rules put
// there, the nearest one through an opening into another sector, past a sprite's transparent
// texels and on the sky, and recording it changes no pixel. Then the same through a stretched
// view (render/view_mapping.h), and the tint that shows a selection (render/pick_tint.h).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/bitmap.h"
#include "render/canvas.h"
#include "render/pick.h"
#include "render/pick_buffer.h"
#include "render/pick_tint.h"
#include "render/view_mapping.h"
#include "render_fixture.h"
#include "support/body_builder.h"
#include "world/bitmap_object.h"
#include "world/map.h"
#include "world/polygon_object.h"
#include "world/surface_flags.h"

namespace vavodor {
namespace {

using test::kUnpainted;
using test::MapBuilder;
using test::RenderFixture;
using test::SectorOf;
using Kind = PickResult::Kind;

// Every surface shows one colour, so a pixel's colour tells what drew it: texture i is colour
// 10 × (i + 1), the sky 250, the sprite 240, the body 235 (the fixture's colour table keeps a
// colour under every light).
constexpr int kTextures = 6;
constexpr uint8_t kSky = 250;
constexpr uint8_t kSprite = 240;
constexpr uint8_t kBody = 235;

uint8_t TextureColour(int32_t index) {
  return static_cast<uint8_t>(10 * (index + 1));
}

// Map indices of the picking world.
enum : uint32_t {
  // Region 0, sector 0: a room x −500 … 500, z −200 … 600, floor 0 (texture 0), ceiling 128
  // (texture 1). Its walls in order: the left side, the far wall left of the opening ("Solid"
  // and "Transparent Surface"), the opening into sector 1 (texture 3), the far wall right of it
  // (neither Solid nor Backdrop: not drawn), the right side, the near side; texture 2.
  kRoomLeft = 0,
  kRoomFarLeft,
  kOpening,
  kRoomFarRight,
  kRoomRight,
  kRoomNear,
  // Region 1, sector 1, seen through the opening: x −200 … 200, z 600 … 1400, floor 32
  // (texture 4) and a sky ceiling at 96. Its left and right sides have texture 5, its far wall
  // is a backdrop (painted with the sky); the last wall is the opening back.
  kPassageLeft,
  kPassageFar,
  kPassageRight,
  kPassageNear,
};

MapBuilder PickingWorld(uint32_t roomFloorFlags = kSolidSurface) {
  MapBuilder map;
  const uint32_t a0 = map.AddVertex(-500, -200);
  const uint32_t a1 = map.AddVertex(-500, 600);
  const uint32_t a2 = map.AddVertex(-200, 600);
  const uint32_t a3 = map.AddVertex(200, 600);
  const uint32_t a4 = map.AddVertex(500, 600);
  const uint32_t a5 = map.AddVertex(500, -200);
  const uint32_t b1 = map.AddVertex(-200, 1400);
  const uint32_t b2 = map.AddVertex(200, 1400);
  const auto wall = [&](uint32_t a, uint32_t b, uint32_t texture, uint32_t flags) {
    MapBuilder::WallRecord w;
    w.a = a;
    w.b = b;
    w.texture = texture;
    w.flags = flags;
    return map.AddWall(w);
  };
  const auto opening = [&](uint32_t a, uint32_t b, uint32_t region) {
    MapBuilder::WallRecord w;
    w.a = a;
    w.b = b;
    w.texture = 3;
    w.type = kOtherSectorOpening;
    w.region = region;
    w.sector = region;
    return map.AddWall(w);
  };
  wall(a0, a1, 2, kSolidSurface);
  wall(a1, a2, 2, kSolidSurface | kTransparentSurface);
  opening(a2, a3, 1);
  wall(a3, a4, 2, 0);
  wall(a4, a5, 2, kSolidSurface);
  wall(a5, a0, 2, kSolidSurface);
  wall(a2, b1, 5, kSolidSurface);
  wall(b1, b2, 5, kBackdropSurface);
  wall(b2, a3, 5, kSolidSurface);
  opening(a3, a2, 0);
  MapBuilder::SectorRecord room = SectorOf(0, 128, roomFloorFlags, kSolidSurface);
  room.floorTexture = 0;
  room.ceilingTexture = 1;
  room.regions = {map.AddRegion({0, 1, 2, 3, 4, 5})};
  map.AddSector(room);
  MapBuilder::SectorRecord passage = SectorOf(32, 96, kSolidSurface, 0);
  passage.floorTexture = 4;
  passage.ceilingTexture = 1;
  passage.regions = {map.AddRegion({6, 7, 8, 9})};
  map.AddSector(passage);
  return map;
}

// The picking world drawn from the middle of the room's near part, eye 64, looking along z: a
// sprite 40 units wide whose left half is transparent stands at (−60, 150), a cube of side 40 on
// the floor at (150, 200).
class PickingScene {
 public:
  explicit PickingScene(int32_t width = 320, int32_t height = 200, int32_t orientation = kTopDown,
                        uint32_t roomFloorFlags = kSolidSurface)
      : world(PickingWorld(roomFloorFlags), width, height, orientation, kTextures),
        picture(40, 40) {
    for (int i = 0; i < kTextures; ++i)
      world.FillTexture(i, [i](int, int) { return TextureColour(i); });
    world.FillSky(512, 1, [](int, int) { return kSky; });
    for (uint32_t c = 0; c < 40; ++c) {
      for (uint32_t r = 0; r < 40; ++r)
        picture.columns[c][r] = c < 20 ? 0 : kSprite;
    }
    sprite.SetFrames(&world.map, kStillPicture, {&picture});
    sprite.MoveTo(-60, 150, true);
    EXPECT_TRUE(
        test::LoadBodyInto(world.dir, world.map, cubeTemplate, test::Cube(20).Encode()).ok());
    cube = cubeTemplate.CreateFromTemplate();
    cube->MoveTo(150, 200, true);
    cube->PlaceOnFloor();
    cube->SetFaceColour(kBody);
    world.Place(0, 64, 0, 0, 0);
  }
  ~PickingScene() {
    sprite.Unlink();
    cube->Unlink();
  }

  Wall* WallAt(uint32_t index) { return &world.map.walls[index]; }
  Sector* SectorAt(uint32_t index) { return &world.map.sectors[index]; }

  // The colour the pick says the pixel must have.
  uint8_t ColourOf(const PickResult& pick) const {
    const auto textureIndex = [this](const Bitmap* bitmap) {
      return static_cast<int32_t>(bitmap - world.map.textures.data());
    };
    switch (pick.kind) {
      case Kind::kNothing:
        return kUnpainted;
      case Kind::kWall:
        return (pick.wall->flags & kBackdropSurface)
                   ? kSky
                   : TextureColour(textureIndex(pick.wall->texture.bitmap));
      case Kind::kFloor:
        return (pick.sector->floorFlags & kSolidSurface)
                   ? TextureColour(textureIndex(pick.sector->floorTexture.bitmap))
                   : kSky;
      case Kind::kCeiling:
        return (pick.sector->ceilingFlags & kSolidSurface)
                   ? TextureColour(textureIndex(pick.sector->ceilingTexture.bitmap))
                   : kSky;
      case Kind::kBitmapObject:
        return kSprite;
      case Kind::kPolygonObject:
        return kBody;
    }
    return 0;
  }

  RenderFixture world;
  Bitmap picture;
  BitmapObject sprite;
  PolygonObject cubeTemplate;
  std::unique_ptr<PolygonObject> cube;
};

std::string Describe(const PickResult& pick, PickingScene& scene) {
  const char* kinds[] = {"nothing", "wall", "floor", "ceiling", "sprite", "body"};
  std::string text = kinds[static_cast<int>(pick.kind)];
  if (pick.wall != nullptr)
    text += " " + std::to_string(pick.wall - scene.world.map.walls.data());
  if (pick.sector != nullptr)
    text += " of sector " + std::to_string(pick.sector - scene.world.map.sectors.data());
  return text;
}

// What the rules put at a pixel of the 320 × 200 picture: the heights along the far wall (600
// units ahead) are rows 83 (the room's ceiling), 91.5 (the passage's), 108.5 and 117 (the
// floors); the opening spans columns 107 … 213; the passage's far wall (1400 ahead) rows 96 …
// 104 and columns 137 … 183.
struct PickCase {
  const char* what;
  int32_t x;
  int32_t y;
  Kind kind;
  int32_t wall;    // index, or −1
  int32_t sector;  // index, or −1
  bool sprite = false;
  bool body = false;
};

const PickCase kCases[] = {
    {"the room's floor", 160, 150, Kind::kFloor, -1, 0},
    {"the room's ceiling", 160, 40, Kind::kCeiling, -1, 0},
    {"the room's left side", 10, 100, Kind::kWall, kRoomLeft, 0},
    {"a transparent wall, drawn as any other", 60, 100, Kind::kWall, kRoomFarLeft, 0},
    {"a wall neither solid nor backdrop draws nothing", 250, 100, Kind::kNothing, -1, -1},
    {"the room's right side", 310, 100, Kind::kWall, kRoomRight, 0},
    {"the upper step of the opening", 160, 87, Kind::kWall, kOpening, 0},
    {"the lower step of the opening", 160, 113, Kind::kWall, kOpening, 0},
    {"the passage's side, through the opening", 122, 100, Kind::kWall, kPassageLeft, 1},
    {"the passage's floor, through the opening", 160, 106, Kind::kFloor, -1, 1},
    {"the passage's sky is its ceiling", 160, 94, Kind::kCeiling, -1, 1},
    {"sky on a backdrop wall is the wall", 160, 100, Kind::kWall, kPassageFar, 1},
    {"the sprite where it is opaque", 106, 150, Kind::kBitmapObject, -1, -1, true},
    {"the floor through the sprite's transparent half", 85, 150, Kind::kFloor, -1, 0},
    {"the body", 290, 140, Kind::kPolygonObject, -1, -1, false, true},
};

PickResult Expected(const PickCase& c, PickingScene& scene) {
  PickResult want;
  want.kind = c.kind;
  if (c.wall >= 0)
    want.wall = scene.WallAt(static_cast<uint32_t>(c.wall));
  if (c.sector >= 0)
    want.sector = scene.SectorAt(static_cast<uint32_t>(c.sector));
  if (c.sprite)
    want.bitmapObject = &scene.sprite;
  if (c.body)
    want.polygonObject = scene.cube.get();
  return want;
}

TEST(Picking, NamesWhatTheRulesShowAtEachPixelInEitherRowOrder) {
  for (int32_t orientation : {kTopDown, kBottomUp}) {
    PickingScene scene(320, 200, orientation);
    PickBuffer pick;
    scene.world.Draw(&pick);
    for (const PickCase& c : kCases) {
      const PickResult got = pick.At(c.x, c.y);
      EXPECT_EQ(got, Expected(c, scene))
          << c.what << " at " << c.x << "," << c.y << ", orientation " << orientation << ": got "
          << Describe(got, scene);
      EXPECT_EQ(scene.world.Pixel(c.x, c.y), scene.ColourOf(Expected(c, scene))) << c.what;
    }
    EXPECT_EQ(pick.At(-1, 0), PickResult{});
    EXPECT_EQ(pick.At(320, 0), PickResult{});
    EXPECT_EQ(pick.At(0, 200), PickResult{});
  }
}

// Every pixel of the picture, not just chosen ones: the colour there is the colour of what the
// pick names, so the record covers exactly the pixels each drawer wrote, edges included.
TEST(Picking, EveryPixelIsNamedAfterWhatWroteIt) {
  for (const int32_t yaw : {0, 100, -180, 300}) {
    PickingScene scene;
    scene.world.Place(0, 64, 0, yaw, 0);
    PickBuffer pick;
    scene.world.Draw(&pick);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 200; ++y) {
      for (int32_t x = 0; x < 320; ++x) {
        const PickResult got = pick.At(x, y);
        if (scene.world.Pixel(x, y) != scene.ColourOf(got) && ++wrong <= 5) {
          ADD_FAILURE() << "yaw " << yaw << ", pixel " << x << "," << y << " has colour "
                        << int{scene.world.Pixel(x, y)} << " but is named " << Describe(got, scene);
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "yaw " << yaw;
  }
}

TEST(Picking, AFloorThatShowsTheSkyIsStillTheFloor) {
  PickingScene scene(320, 200, kTopDown, 0);
  PickBuffer pick;
  scene.world.Draw(&pick);
  EXPECT_EQ(scene.world.Pixel(160, 150), kSky);
  EXPECT_EQ(pick.At(160, 150), (PickResult{.kind = Kind::kFloor, .sector = scene.SectorAt(0)}));
}

// The frames of a walk are the same byte for byte with the record and without it, in either row
// order; the sprite and the body go through their drawers in both.
TEST(Picking, RecordingChangesNoPixel) {
  for (int32_t orientation : {kTopDown, kBottomUp}) {
    PickingScene plain(320, 200, orientation);
    PickingScene picked(320, 200, orientation);
    PickBuffer pick;
    for (int32_t step = 0; step < 12; ++step) {
      const int32_t yaw = step * 60 - 300;
      const int32_t z = step * 40 - 150;
      plain.world.Place(step * 20 - 100, 64, z, yaw, 0);
      picked.world.Place(step * 20 - 100, 64, z, yaw, 0);
      plain.world.Draw();
      picked.world.Draw(&pick);
      const size_t bytes = 320 * 200;
      ASSERT_EQ(
          std::vector<uint8_t>(plain.world.canvas.pixels, plain.world.canvas.pixels + bytes),
          std::vector<uint8_t>(picked.world.canvas.pixels, picked.world.canvas.pixels + bytes))
          << "step " << step << ", orientation " << orientation;
    }
    EXPECT_EQ(renderState.pick, nullptr) << "the frame left its buffer behind";
  }
}

// At half detail the canvas is 160 × 100 and the view shows it stretched, here to 333 × 211:
// the view pixel goes through ViewToCanvas to the canvas pixel the presenter shows there, whose
// pick is what the user sees under the mouse. The cases are those of the full picture, at the
// same place in the view.
TEST(Picking, AStretchedViewPicksThroughTheCanvasPixelItShows) {
  constexpr int32_t kViewWidth = 333;
  constexpr int32_t kViewHeight = 211;
  PickingScene scene(160, 100);
  PickBuffer pick;
  scene.world.Draw(&pick);
  for (const PickCase& c : kCases) {
    const int32_t vx = c.x * kViewWidth / 320;
    const int32_t vy = c.y * kViewHeight / 200;
    const CanvasPixel at = ViewToCanvas(vx, vy, kViewWidth, kViewHeight, 160, 100);
    ASSERT_TRUE(at.inside) << c.what;
    const PickResult got = pick.At(at.x, at.y);
    EXPECT_EQ(got, Expected(c, scene)) << c.what << " at view " << vx << "," << vy << ", canvas "
                                       << at.x << "," << at.y << ": got " << Describe(got, scene);
  }
  EXPECT_FALSE(ViewToCanvas(kViewWidth, 0, kViewWidth, kViewHeight, 160, 100).inside);
}

TEST(ViewToCanvas, SamplesTheCanvasPixelUnderEachViewPixelsCentre) {
  struct Case {
    int32_t x, y, viewWidth, viewHeight, canvasWidth, canvasHeight;
    bool inside;
    int32_t canvasX, canvasY;
  };
  const Case cases[] = {
      // One to one.
      {0, 0, 320, 200, 320, 200, true, 0, 0},
      {319, 199, 320, 200, 320, 200, true, 319, 199},
      // Doubled, and a half-detail canvas in the window: two view pixels a canvas pixel.
      {1, 3, 640, 400, 320, 200, true, 0, 1},
      {639, 398, 640, 400, 320, 200, true, 319, 199},
      // Stretched by 37 / 16: view column 18's centre lies exactly on the edge between canvas
      // columns 7 and 8, and is the start of 8; column 17's is just before it.
      {18, 0, 37, 8, 16, 8, true, 8, 0},
      {17, 0, 37, 8, 16, 8, true, 7, 0},
      {36, 7, 37, 8, 16, 8, true, 15, 7},
      // Shrunk: 16 canvas columns into 11.
      {0, 0, 11, 5, 16, 8, true, 0, 0},
      {10, 4, 11, 5, 16, 8, true, 15, 7},
      {5, 2, 11, 5, 16, 8, true, 8, 4},
      // A wide view of a wide canvas: the products pass 32 bits.
      {16383, 0, 16384, 1, 16384, 1, true, 16383, 0},
      // Outside the view, or a canvas of no pixels.
      {-1, 0, 320, 200, 320, 200, false, 0, 0},
      {0, 200, 320, 200, 320, 200, false, 0, 0},
      {0, 0, 320, 200, 0, 200, false, 0, 0},
  };
  for (const Case& c : cases) {
    const CanvasPixel got =
        ViewToCanvas(c.x, c.y, c.viewWidth, c.viewHeight, c.canvasWidth, c.canvasHeight);
    EXPECT_EQ(got.inside, c.inside)
        << c.x << "," << c.y << " of " << c.viewWidth << "x" << c.viewHeight;
    if (c.inside) {
      EXPECT_EQ(got.x, c.canvasX) << c.x << " of " << c.viewWidth;
      EXPECT_EQ(got.y, c.canvasY) << c.y << " of " << c.viewHeight;
    }
  }
}

// The tint re-lights exactly the selection's pixels through the colour table given, and leaves
// everything else, and the record, as it was.
TEST(PickTint, RelightsOnlyThePixelsOfTheSelection) {
  PickingScene scene;
  PickBuffer pick;
  scene.world.Draw(&pick);
  // A table that shows the tint: colour c at light 192 is c + 1.
  std::vector<uint8_t> table(kColorTableSize, 0);
  for (int c = 0; c < 256; ++c)
    table[c * 256 + kPickTintLight] = static_cast<uint8_t>(c + 1);
  const std::vector<uint8_t> before(scene.world.canvas.pixels,
                                    scene.world.canvas.pixels + 320 * 200);
  const std::vector<uint32_t> ids = pick.ids;

  struct Selection {
    const char* what;
    std::function<bool(const PickResult&)> selected;
  };
  const PickResult opening{
      .kind = Kind::kWall, .wall = scene.WallAt(kOpening), .sector = scene.SectorAt(0)};
  const Selection selections[] = {
      {"the opening's steps", [&](const PickResult& p) { return p == opening; }},
      {"the sprite", [&](const PickResult& p) { return p.bitmapObject == &scene.sprite; }},
      {"all of the passage", [&](const PickResult& p) { return p.sector == scene.SectorAt(1); }},
  };
  for (const Selection& s : selections) {
    std::copy(before.begin(), before.end(), scene.world.canvas.pixels);
    TintPicked(scene.world.canvas, pick, s.selected, table.data());
    int32_t tinted = 0;
    for (int32_t y = 0; y < 200; ++y) {
      for (int32_t x = 0; x < 320; ++x) {
        const uint8_t was = before[static_cast<size_t>(y) * 320 + static_cast<size_t>(x)];
        const bool chosen = s.selected(pick.At(x, y));
        ASSERT_EQ(scene.world.Pixel(x, y), chosen ? was + 1 : was)
            << s.what << " at " << x << "," << y;
        tinted += chosen;
      }
    }
    EXPECT_GT(tinted, 50) << s.what;
  }
  // The overload for one target is the first selection.
  std::copy(before.begin(), before.end(), scene.world.canvas.pixels);
  TintPicked(scene.world.canvas, pick, opening, table.data());
  EXPECT_EQ(scene.world.Pixel(160, 87), before[87 * 320 + 160] + 1);
  EXPECT_EQ(scene.world.Pixel(160, 150), before[150 * 320 + 160]);
  // Nothing is no selection, even where nothing drew.
  std::copy(before.begin(), before.end(), scene.world.canvas.pixels);
  TintPicked(scene.world.canvas, pick, PickResult{}, table.data());
  EXPECT_EQ(std::vector<uint8_t>(scene.world.canvas.pixels, scene.world.canvas.pixels + 320 * 200),
            before);
  EXPECT_EQ(pick.ids, ids);
}

}  // namespace
}  // namespace vavodor
