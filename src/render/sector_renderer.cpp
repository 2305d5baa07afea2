#include "render/sector_renderer.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/canvas.h"
#include "render/frame_threads.h"
#include "render/pick_buffer.h"
#include "render/region_objects.h"
#include "render/surface_texels.h"
#include "render/wall_columns.h"
#include "world/camera.h"
#include "world/fixed_math.h"
#include "world/map.h"
#include "world/map_records.h"
#include "world/surface_flags.h"

namespace vavodor {

namespace {

// The chain of openings being followed, camera region first, and the regions drawn this frame.
struct RegionWalk {
  Region* path[kMaxOpeningDepth] = {};
  int32_t depth = 0;
  int64_t drawsLeft = 0;  // in this frame
  // Per region of the map (by index): 1 while it is on the chain. A chain through many small
  // regions is long, and a search along it for every region entered would cost its length.
  std::vector<uint8_t> onPath;
  const Region* regions = nullptr;  // the map's first region
};

RegionWalk walk;

// The region's index in the map, or −1 for a region that is not one of its records.
ptrdiff_t RegionIndex(const Region* region) {
  const size_t i =
      (reinterpret_cast<uintptr_t>(region) - reinterpret_cast<uintptr_t>(walk.regions)) /
      sizeof(Region);
  return i < walk.onPath.size() ? static_cast<ptrdiff_t>(i) : -1;
}

bool OnPath(const Region* region) {
  if (const ptrdiff_t i = RegionIndex(region); i >= 0)
    return walk.onPath[static_cast<size_t>(i)] != 0;
  for (int32_t i = 0; i < walk.depth; ++i) {
    if (walk.path[i] == region)
      return true;
  }
  return false;
}

void MarkOnPath(const Region* region, uint8_t on) {
  if (const ptrdiff_t i = RegionIndex(region); i >= 0)
    walk.onPath[static_cast<size_t>(i)] = on;
}

// Whether the camera is on the wall's front side (or on its line), 32-bit products wrapping.
bool FacesCamera(const Wall& wall, const Camera& camera) {
  return (wall.z1 - camera.z) * wall.nz + (wall.x1 - camera.x) * wall.nx >= 0;
}

// Screen y (22.10) of a plane rel (22.10, relative to the eye) at depth z (22.10).
int32_t ProjectHeight(int32_t rel, int32_t z) {
  const RenderState& rs = renderState;
  return rs.horizonScaled - static_cast<int32_t>(int64_t{rel} * rs.focalScaled / z);
}

int32_t ProjectColumn(int32_t x, int32_t z) {
  const RenderState& rs = renderState;
  return static_cast<int32_t>(int64_t{x} * rs.focalScaled / z) + rs.centerScaled;
}

Vec3 ToVec3(const Vertex& v) {
  return Vec3{v.x, 0, v.z};
}

// The depth of a clipped end: where the ray of the canvas's edge column meets the wall, at least
// the near depth.
int32_t EdgeColumnDepth(int32_t column, const Wall& wall) {
  const ColumnRay ray = renderState.canvas->columnTable[column];
  const int32_t depth =
      ColumnWallDepth(ray.cx, ray.f, ToVec3(*wall.camera1), ToVec3(*wall.camera2));
  return depth < kNearDepth ? kNearDepth : depth;
}

// The neighbour sector's ceiling and floor along a wall into another sector, screen y (22.10) at
// the wall's two ends. Projection stores them in the partner; a one-sided opening (no partner)
// has them worked out again from its own clipped depths, the same values.
struct NeighbourEdges {
  int32_t ceilingLeftY;
  int32_t floorLeftY;
  int32_t ceilingRightY;
  int32_t floorRightY;
};

NeighbourEdges NeighbourOf(const Wall& wall) {
  if (wall.partner != nullptr) {
    const Wall& p = *wall.partner;
    return NeighbourEdges{p.ceilingLeftY, p.floorLeftY, p.ceilingRightY, p.floorRightY};
  }
  const int32_t eye = renderState.eyeY;
  const Sector& n = *wall.sectorBeyond;
  const int32_t ceilRel = (n.ceilingHeight - eye) * 1024;
  const int32_t floorRel = (n.floorHeight - eye) * 1024;
  return NeighbourEdges{
      ProjectHeight(ceilRel, wall.depthLeft), ProjectHeight(floorRel, wall.depthLeft),
      ProjectHeight(ceilRel, wall.depthRight), ProjectHeight(floorRel, wall.depthRight)};
}

// A line across the wall's columns from (l, yl) to (r, yr), evaluated at the window's ends where
// they lie inside the wall.
struct Span {
  int32_t left;
  int32_t right;
};

Span SpanInWindow(int32_t yl, int32_t yr, int32_t l, int32_t r, const ClipWindow& window) {
  auto at = [&](int32_t c) {
    return yl + static_cast<int32_t>(int64_t{c - l} * (yr - yl) / (r - l));
  };
  return Span{l < window.left ? at(window.left) : yl, r > window.right ? at(window.right) : yr};
}

// kind: PickResult::Kind::kFloor or kCeiling, for picking.
void DrawPlane(Region& region, Sector& sector, PickResult::Kind kind, const PolygonPoint* polygon,
               uint32_t flags, const TextureRef& texture, int32_t rel, const ClipWindow& window) {
  Canvas& canvas = *renderState.canvas;
  if (!canvas.ClipRegionPolygon(polygon, region.polygonCount, window))
    return;
  // A plane that shows the sky is still the floor or ceiling that does: its flags make the sky.
  SetPickTarget(PickResult{.kind = kind, .sector = &sector});
  if (flags & kSolidSurface) {
    canvas.DrawFloorSpans(FloorTexels(texture.bitmap), rel >> 10, region.nearDepth >> 4,
                          region.farDepth >> 4);
  } else {
    canvas.DrawSkyPolygon(renderState.currentCamera->map->sky);
  }
}

void DrawWalls(Region& region, Sector& sector) {
  const Bitmap& sky = renderState.currentCamera->map->sky;
  for (Wall* wall : region.walls) {
    Wall& x = *wall;
    if (!x.drawable)
      continue;
    if (x.type == kClosedWall || x.type == kOtherSectorOpening)
      SetPickTarget(PickResult{.kind = PickResult::Kind::kWall, .wall = &x, .sector = &sector});
    if (x.type == kClosedWall) {
      if (x.flags & kSolidSurface) {
        DrawWallSlab(x, x.ceilingLeftY, x.ceilingRightY, x.floorLeftY, x.floorRightY,
                     sector.ceilingHeight, sector.floorHeight);
      }
      if (x.flags & kBackdropSurface) {
        DrawBackdropWall(x, sky, x.ceilingLeftY, x.ceilingRightY, x.floorLeftY, x.floorRightY);
      }
    } else if (x.type == kOtherSectorOpening) {
      const Sector& n = *x.sectorBeyond;
      const NeighbourEdges p = NeighbourOf(x);
      if (n.ceilingHeight < sector.ceilingHeight) {  // the upper step
        DrawWallSlab(x, x.ceilingLeftY, x.ceilingRightY, p.ceilingLeftY, p.ceilingRightY,
                     sector.ceilingHeight, n.ceilingHeight);
      }
      if (n.floorHeight > sector.floorHeight) {  // the lower step
        DrawWallSlab(x, p.floorLeftY, p.floorRightY, x.floorLeftY, x.floorRightY, n.floorHeight,
                     sector.floorHeight);
      }
    }
  }
}

// A region's own surfaces inside window, once everything beyond its openings is drawn: floor
// and ceiling (or sky), walls, then its objects farthest first.
void DrawRegionSurfaces(Region& region, Sector& sector, const ClipWindow& window) {
  const int32_t eye = renderState.eyeY;
  const int32_t floorRel = (sector.floorHeight - eye) * 1024;
  const int32_t ceilRel = (sector.ceilingHeight - eye) * 1024;
  SetRegion(&sector, window);
  if (region.polygonCount > 0) {
    if (floorRel < 0) {
      DrawPlane(region, sector, PickResult::Kind::kFloor, region.floorPolygon.data(),
                sector.floorFlags, sector.floorTexture, floorRel, window);
    }
    if (ceilRel > 0) {
      DrawPlane(region, sector, PickResult::Kind::kCeiling, region.ceilingPolygon.data(),
                sector.ceilingFlags, sector.ceilingTexture, ceilRel, window);
    }
  }
  DrawWalls(region, sector);
  DrawRegionObjects(region);
}

// Draws each region when the walk is done with it: the frame drawn at once.
struct DrawAtOnce {
  void BeforeProjection(const Region& /*region*/) {}
  void Draw(Region& region, Sector& sector, const ClipWindow& window) {
    DrawRegionSurfaces(region, sector, window);
  }
};

template <typename Sink>
void Walk(Region& region, Sector& sector, const ClipWindow& window, Sink& sink);

template <typename Sink>
void WalkOpenings(Region& region, Sector& sector, const ClipWindow& w, Sink& sink) {
  for (Wall* wall : region.walls) {
    Wall& x = *wall;
    if (x.type == kClosedWall || !x.passable)
      continue;
    int32_t l = x.screenLeft;
    int32_t r = x.screenRight;
    if (!(l < w.right && r > w.left))
      continue;
    if (l < w.left)
      l = w.left;
    if (r > w.right)
      r = w.right;
    if (l >= r)
      continue;
    ClipWindow v{l, w.top, r, w.bottom};
    if (x.type == kSameSectorOpening) {
      Walk(*x.regionBeyond, sector, v, sink);
    } else {
      NarrowPortalWindow(x, v);
      Walk(*x.regionBeyond, *x.sectorBeyond, v, sink);
    }
  }
}

// The region's projection on its first visit in the frame, then everything beyond its
// openings, then the region itself, handed to the sink.
template <typename Sink>
void Walk(Region& region, Sector& sector, const ClipWindow& window, Sink& sink) {
  if (walk.depth == 0) {
    const Canvas& canvas = *renderState.canvas;
    if (canvas.width <= 0 || canvas.height <= 0)
      return;  // nothing to draw into
    const Map* map = renderState.currentCamera->map;
    const int64_t regions = map != nullptr ? static_cast<int64_t>(map->regions.size()) : 0;
    walk.drawsLeft = kBaseRegionDraws + kRegionDrawsPerRegion * regions;
    // A walk always ends with the chain empty again, so the flags are all 0 here.
    walk.regions = map != nullptr ? map->regions.data() : nullptr;
    walk.onPath.resize(static_cast<size_t>(regions));
  }
  // Bounds for maps whose openings lead in circles; a well-formed map never meets them.
  if (walk.depth == kMaxOpeningDepth || walk.drawsLeft == 0 || OnPath(&region))
    return;
  --walk.drawsLeft;

  if (static_cast<uint32_t>(region.frameStamp) < frameNumber) {
    sink.BeforeProjection(region);
    const int32_t eye = renderState.eyeY;
    const int32_t floorRel = (sector.floorHeight - eye) * 1024;
    const int32_t ceilRel = (sector.ceilingHeight - eye) * 1024;
    for (Wall* wall : region.walls)
      ProjectWall(*wall, floorRel, ceilRel);
    ProjectRegionPolygon(region, floorRel, ceilRel);
    ProjectRegionObjects(region, *renderState.currentCamera);
    region.frameStamp = static_cast<int32_t>(frameNumber);
  }

  walk.path[walk.depth++] = &region;
  MarkOnPath(&region, 1);
  WalkOpenings(region, sector, window, sink);
  MarkOnPath(&region, 0);
  --walk.depth;

  sink.Draw(region, sector, window);
}

// One region's draw of a frame drawn in strips, in painter's order.
struct RegionDraw {
  Region* region;
  Sector* sector;
  ClipWindow window;
};

// The walk of a frame drawn in strips: it lists the draws, and the pool's threads draw the list
// into their strips as it grows; the walking thread joins them at the end. A draw must see the
// records as they were when the frame drawn at once would have made it. Only one thing the walk
// does later can change what an earlier draw reads: projecting a wall into another sector writes
// the neighbour's heights into its partner, and when the camera stands exactly on the line of
// the opening both sides face it, so the partner may have been listed already. Before such a
// projection every strip draws the list so far (Flush), which keeps every draw's records as
// they were. Everything else the walk writes belongs to regions not listed yet, which no strip
// reads.
class StripWalk {
 public:
  StripWalk(FrameThreads& pool, Canvas& canvas, const Map& map)
      : pool(pool), canvas(canvas), regions(map.regions.data()), frame(renderState) {
    // The walk lists at most as many draws as its budget allows.
    const size_t most = static_cast<size_t>(kBaseRegionDraws) +
                        static_cast<size_t>(kRegionDrawsPerRegion) * map.regions.size();
    if (draws.size() < most)
      draws.resize(most);
    // Every frame leaves the flags all 0 (Unlist), so only another map's count resets them:
    // clearing them every frame would cost the whole map.
    if (listed.size() != map.regions.size())
      listed.assign(map.regions.size(), 0);
    const auto strips = static_cast<size_t>(pool.PiecesFor(canvas.width, canvas.height));
    if (progressRoom < strips) {
      progress = std::make_unique<Progress[]>(strips);
      progressRoom = strips;
    }
    for (size_t i = 0; i < strips; ++i) {
      progress[i].drawn.store(0, std::memory_order_relaxed);
      progress[i].walkers = false;
      progress[i].busyNs = 0;
    }
    walkerStrips.clear();
    pool.Begin(canvas, &DrawStrip, this);
  }

  void BeforeProjection(const Region& region) {
    const Camera& camera = *renderState.currentCamera;
    for (const Wall* wall : region.walls) {
      // A wall turned away from the camera is never projected, so it writes nothing into its
      // partner: only when both sides face the camera must the strips catch up.
      if (wall->type == kOtherSectorOpening && wall->partner != nullptr &&
          wall->partner->drawable && FacesCamera(*wall, camera) && wall->regionBeyond != nullptr &&
          Listed(wall->regionBeyond)) {
        Flush();
        return;
      }
    }
  }

  void Draw(Region& region, Sector& sector, const ClipWindow& window) {
    draws[static_cast<size_t>(count)] = RegionDraw{&region, &sector, window};
    if (const size_t i = Index(&region); i < listed.size())
      listed[i] = 1;
    ++count;
    // Told in batches: every store makes each waiting worker fetch the line again.
    if (count % kPublishBatch == 0)
      shared.published.store(count, std::memory_order_release);
  }

  // Has every strip draw the list so far. A strip nobody has taken yet would wait for a thread
  // that is done with its strip, which only happens once the list is complete: the walking
  // thread takes all of them and draws them itself.
  void Flush() {
    shared.published.store(count, std::memory_order_release);
    for (int32_t strip = pool.Take(); strip >= 0; strip = pool.Take()) {
      progress[static_cast<size_t>(strip)].walkers = true;
      walkerStrips.push_back(strip);
    }
    DrawWalkerStrips();
    for (int32_t s = 0; s < pool.Strips(); ++s) {
      const Progress& p = progress[static_cast<size_t>(s)];
      for (int32_t spins = 0; !p.walkers && p.drawn.load(std::memory_order_acquire) < count;)
        WaitBriefly(spins);
    }
    Unlist();
  }

  // After the walk: the list is complete; the walking thread finishes its own strips and draws
  // with the others until every strip is drawn, and the region part of the render state is left
  // as the frame drawn at once leaves it.
  void Finish() {
    shared.published.store(count, std::memory_order_release);
    shared.done.store(true, std::memory_order_release);
    DrawWalkerStrips();
    for (const int32_t strip : walkerStrips)
      pool.Drawn(strip, progress[static_cast<size_t>(strip)].busyNs);
    const RenderState walking = renderState;
    pool.Finish();
    renderState = walking;
    Unlist();
    if (count > 0) {
      const RegionDraw& last = draws[static_cast<size_t>(count) - 1];
      SetRegion(last.sector, last.window);
    }
  }

 private:
  size_t Index(const Region* region) const {
    return (reinterpret_cast<uintptr_t>(region) - reinterpret_cast<uintptr_t>(regions)) /
           sizeof(Region);
  }
  // Clears the flags of the draws listed since the last time: every strip has drawn them.
  void Unlist() {
    for (int32_t i = flushed; i < count; ++i) {
      if (const size_t k = Index(draws[static_cast<size_t>(i)].region); k < listed.size())
        listed[k] = 0;
    }
    flushed = count;
  }
  // A region that is not one of the map's records counts as listed: Flush is always safe.
  bool Listed(const Region* region) const {
    const size_t i = Index(region);
    return i >= listed.size() || listed[i] != 0;
  }

  // The walking thread's strips, the draws since the last time; its render state is its own
  // again afterwards.
  void DrawWalkerStrips() {
    const RenderState walking = renderState;
    for (const int32_t strip : walkerStrips) {
      Progress& p = progress[static_cast<size_t>(strip)];
      int32_t i = p.drawn.load(std::memory_order_relaxed);
      if (i >= count)
        continue;
      const int64_t start = StripClockNs();
      EnterStrip(canvas, strip);
      for (; i < count; ++i)
        DrawInStrip(draws[static_cast<size_t>(i)]);
      p.drawn.store(i, std::memory_order_relaxed);
      p.busyNs += StripClockNs() - start;
    }
    renderState = walking;
  }

  // The render state of a thread drawing piece strip of the frame.
  void EnterStrip(Canvas& stripCanvas, int32_t strip) const {
    renderState = frame;
    renderState.canvas = &stripCanvas;
    renderState.pick = nullptr;
    renderState.columnsLeft = pool.StripLeft(strip);
    renderState.columnsRight = pool.StripRight(strip);
    renderState.rowsTop = pool.StripTop(strip);
    renderState.rowsBottom = pool.StripBottom(strip);
  }

  static void DrawInStrip(const RegionDraw& d) {
    const RenderState& rs = renderState;
    if (d.window.left < rs.columnsRight && d.window.right > rs.columnsLeft &&
        d.window.top < rs.rowsBottom && d.window.bottom > rs.rowsTop)
      DrawRegionSurfaces(*d.region, *d.sector, d.window);
  }

  // A strip taken by a thread of the pool: the draws as they are listed, until the list is
  // complete. Gives back the time spent drawing, without the waits for the walk.
  static int64_t DrawStrip(void* context, int32_t strip, Canvas& stripCanvas, int32_t left,
                           int32_t right) {
    const StripWalk& self = *static_cast<const StripWalk*>(context);
    std::atomic<int32_t>& drawn = self.progress[static_cast<size_t>(strip)].drawn;
    if (left >= right || self.pool.StripTop(strip) >= self.pool.StripBottom(strip)) {
      drawn.store(INT32_MAX, std::memory_order_release);  // nothing to draw, nothing to wait for
      return 0;
    }
    self.EnterStrip(stripCanvas, strip);
    const RegionDraw* list = draws.data();
    const int64_t start = StripClockNs();
    int64_t waited = 0;
    int64_t waitingSince = -1;
    int32_t i = 0;
    for (int32_t spins = 0;;) {
      const int32_t n = self.shared.published.load(std::memory_order_acquire);
      if (i < n) {
        if (waitingSince >= 0) {
          waited += StripClockNs() - waitingSince;
          waitingSince = -1;
        }
        for (; i < n; ++i)
          DrawInStrip(list[i]);
        drawn.store(i, std::memory_order_release);
        spins = 0;
        continue;
      }
      if (self.shared.done.load(std::memory_order_acquire) &&
          self.shared.published.load(std::memory_order_acquire) == i) {
        const int64_t end = StripClockNs();
        if (waitingSince >= 0)
          waited += end - waitingSince;
        return end - start - waited;
      }
      if (waitingSince < 0)
        waitingSince = StripClockNs();
      WaitBriefly(spins);
    }
  }

  FrameThreads& pool;
  Canvas& canvas;
  const Region* regions;
  const RenderState frame;  // the walking thread's at the start of the frame
  int32_t count = 0;        // draws listed
  int32_t flushed = 0;      // draws every strip has drawn
  // What the workers poll, on a cache line of its own, so that the walk's own writes leave
  // their copies alone.
  struct alignas(64) Shared {
    std::atomic<int32_t> published{0};  // count as far as told to the workers
    std::atomic<bool> done{false};      // the list is complete
  };
  Shared shared;
  struct alignas(64) Progress {
    std::atomic<int32_t> drawn{0};  // draws the strip has drawn
    bool walkers = false;           // taken by the walking thread, which alone reads this
    int64_t busyNs = 0;             // the walking thread's drawing of it
  };
  static constexpr int32_t kPublishBatch = 4;
  // Kept from frame to frame, so that a frame allocates nothing once they have grown.
  static std::vector<RegionDraw> draws;
  static std::vector<uint8_t> listed;  // per region of the map: 1 while a listed draw is of it
  static std::unique_ptr<Progress[]> progress;  // per strip
  static size_t progressRoom;
  static std::vector<int32_t> walkerStrips;  // taken by the walking thread, in Flush
};

std::vector<RegionDraw> StripWalk::draws;
std::vector<uint8_t> StripWalk::listed;
std::unique_ptr<StripWalk::Progress[]> StripWalk::progress;
size_t StripWalk::progressRoom = 0;
std::vector<int32_t> StripWalk::walkerStrips;

}  // namespace

void DrawFrame(Camera& camera, Canvas& canvas, PickBuffer* pick, FrameThreads* threads) {
  if (pick != nullptr)
    pick->Begin(canvas.width, canvas.height);
  if (camera.map == nullptr || camera.region == nullptr) {
    return;
  }
  camera.Transform(&camera);  // against itself its view position is the origin
  BeginFrame(camera, canvas, pick);
  const ClipWindow whole{0, 0, canvas.width, canvas.height};
  // A picked frame names its targets in the order they are drawn: it is drawn at once, as is a
  // frame too narrow or too small to share.
  if (threads == nullptr || pick != nullptr || !threads->Shares(canvas.width, canvas.height)) {
    DrawRegion(*camera.region, *camera.sector, whole);
  } else {
    StripWalk strips(*threads, canvas, *camera.map);
    Walk(*camera.region, *camera.sector, whole, strips);
    strips.Finish();
  }
  renderState.pick = nullptr;  // the buffer is the caller's again
}

void SizeClipBuffers(Canvas& canvas, const Map& map) {
  uint32_t mostWalls = 0;
  for (const Region& r : map.regions) {
    mostWalls = std::max(mostWalls, r.wallCount);
  }
  canvas.AllocClipBuffers(static_cast<int32_t>(2 * mostWalls));
}

void ProjectWall(Wall& wall, int32_t floorRel, int32_t ceilRel) {
  const RenderState& rs = renderState;
  const Camera& camera = *rs.currentCamera;
  // The points of the regions a frame visits come into camera space here, once each.
  camera.View(wall.camera1);
  camera.View(wall.camera2);
  const Vertex& a = *wall.camera1;
  const Vertex& b = *wall.camera2;
  wall.drawable = 0;
  wall.passable = 0;
  int32_t zA = a.z;
  int32_t zB = b.z;
  if ((zA < kNearDepth && zB < kNearDepth) || !FacesCamera(wall, camera))
    return;
  const int32_t canvasRight = rs.canvas->width * 1024;
  int32_t left = 0;
  int32_t right = canvasRight;
  if (zA < kNearDepth) {
    zA = EdgeColumnDepth(0, wall);
  } else {
    left = ProjectColumn(a.x, zA);
  }
  if (zB < kNearDepth) {
    zB = EdgeColumnDepth(rs.canvas->width - 1, wall);
  } else {
    right = ProjectColumn(b.x, zB);
  }
  if (!(right > left && right > 0 && left < canvasRight))
    return;
  wall.ceilingLeftY = ProjectHeight(ceilRel, zA);
  wall.floorLeftY = ProjectHeight(floorRel, zA);
  wall.ceilingRightY = ProjectHeight(ceilRel, zB);
  wall.floorRightY = ProjectHeight(floorRel, zB);
  wall.depthLeft = zA;
  wall.depthRight = zB;
  wall.screenLeft = left >> 10;
  wall.screenRight = right >> 10;
  wall.drawable = 1;
  wall.passable = 1;
  if (wall.type == kOtherSectorOpening && wall.partner != nullptr) {
    const Sector& n = *wall.sectorBeyond;
    const int32_t nCeil = (n.ceilingHeight - rs.eyeY) * 1024;
    const int32_t nFloor = (n.floorHeight - rs.eyeY) * 1024;
    Wall& p = *wall.partner;
    p.ceilingLeftY = ProjectHeight(nCeil, zA);
    p.floorLeftY = ProjectHeight(nFloor, zA);
    p.ceilingRightY = ProjectHeight(nCeil, zB);
    p.floorRightY = ProjectHeight(nFloor, zB);
  }
  // The opening is never crossed back in this frame.
  if (wall.partner != nullptr)
    wall.partner->passable = 0;
}

void ProjectRegionPolygon(Region& region, int32_t floorRel, int32_t ceilRel) {
  const int32_t n = static_cast<int32_t>(region.cameraList.size());
  PolygonPoint* clipped = region.nearClipped.data();
  // The loader gives every buffer room for twice the wall count; cutting a polygon at a plane
  // adds at most half its vertex count.
  const int32_t room = static_cast<int32_t>(std::min(
      {region.nearClipped.size(), region.floorPolygon.size(), region.ceilingPolygon.size()}));
  int32_t nearest = 16777216;
  int32_t farthest = -16777216;
  int32_t k = 0;
  if (n > 0) {
    const Vertex* prev = region.cameraList[n - 1];
    for (int32_t i = 0; i < n; ++i) {
      const Vertex* cur = region.cameraList[i];
      if (prev->z < nearest)
        nearest = prev->z;
      if (prev->z > farthest)
        farthest = prev->z;
      if (prev->z >= kPolygonNearDepth && k < room) {
        clipped[k++] = PolygonPoint{prev->x, prev->z};
      }
      if ((prev->z < kPolygonNearDepth) != (cur->z < kPolygonNearDepth) && k < room) {
        const int64_t along = int64_t{kPolygonNearDepth - prev->z} * (cur->x - prev->x);
        clipped[k++] = PolygonPoint{prev->x + static_cast<int32_t>(along / (cur->z - prev->z)),
                                    kPolygonNearDepth};
      }
      prev = cur;
    }
  }
  region.nearDepth = nearest >> 10;
  region.farDepth = farthest >> 10;
  region.polygonCount = k;
  PolygonPoint* floor = region.floorPolygon.data();
  PolygonPoint* ceiling = region.ceilingPolygon.data();
  for (int32_t i = 0; i < k; ++i) {
    const int32_t x = clipped[i].x;
    const int32_t z = clipped[i].y;
    const int32_t sx = ProjectColumn(x, z);
    floor[i] = PolygonPoint{sx, ProjectHeight(floorRel, z)};
    ceiling[k - 1 - i] = PolygonPoint{sx, ProjectHeight(ceilRel, z)};
  }
}

void NarrowPortalWindow(const Wall& wall, ClipWindow& window) {
  const int32_t l = wall.screenLeft;
  const int32_t r = wall.screenRight;
  if (r <= l)
    return;
  const NeighbourEdges p = NeighbourOf(wall);
  const int32_t bottomBefore = window.bottom;
  // Upper edge: the line lower on the screen at its left end (the lower ceiling), this sector's
  // on a tie; its higher point.
  const Span ownCeiling = SpanInWindow(wall.ceilingLeftY, wall.ceilingRightY, l, r, window);
  const Span nextCeiling = SpanInWindow(p.ceilingLeftY, p.ceilingRightY, l, r, window);
  const Span upper = nextCeiling.left > ownCeiling.left ? nextCeiling : ownCeiling;
  const int32_t t = std::min(upper.left, upper.right) >> 10;
  if (window.top < t && t < window.bottom)
    window.top = t;
  // Lower edge: again the line lower on the screen at its left end, which is the lower floor,
  // the neighbour's on a tie; its lower point. The window thus reaches down to the lower of the
  // two floors; the lower step drawn afterwards covers what lies between them.
  const Span nextFloor = SpanInWindow(p.floorLeftY, p.floorRightY, l, r, window);
  const Span ownFloor = SpanInWindow(wall.floorLeftY, wall.floorRightY, l, r, window);
  const Span lower = ownFloor.left > nextFloor.left ? ownFloor : nextFloor;
  const int32_t b = std::max(lower.left, lower.right) >> 10;
  if (window.top < b && b < bottomBefore)
    window.bottom = b;
}

void DrawRegion(Region& region, Sector& sector, const ClipWindow& window) {
  DrawAtOnce sink;
  Walk(region, sector, window, sink);
}

}  // namespace vavodor
