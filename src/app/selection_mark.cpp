/*
 * Draws a blinking outline around whatever the map has selected, using the screen positions that
 * the world's objects already carry. MarkSelection decides whether the blink is on, clips to the
 * picture and hands each selection to its helper. The helpers skip things whose frame stamp
 * differs from the global frameNumber, because their stored positions belong to an older frame.
 * Positions pass through WindowPointOf to become window points before Outline draws them.
 */
#include "app/selection_mark.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "render/render_state.h"
#include "world/map.h"

namespace vavodor {
namespace {

constexpr uint32_t kBlinkMs = 400;  // on for this long, then off as long
constexpr ImU32 kMarkColour = IM_COL32(255, 255, 0, 255);
constexpr ImU32 kShadowColour = IM_COL32(0, 0, 0, 255);
constexpr float kFixed = 1024.0f;  // 22.10

// Searches the regions in turn for one that lists this very wall, compared by address; null when
// none does.
const Region* RegionOf(const Map& map, const Wall& wall) {
  for (const Region& region : map.regions) {
    if (std::find(region.walls.begin(), region.walls.end(), &wall) != region.walls.end()) {
      return &region;
    }
  }
  return nullptr;
}

bool DrawnThisFrame(const Region& region) {
  return static_cast<uint32_t>(region.frameStamp) == frameNumber;
}

void Outline(ImDrawList* draw, const std::vector<ImVec2>& points) {
  if (points.size() < 2) {
    return;
  }
  // The wide dark line goes first and the thin yellow one over it, which leaves a dark edge on
  // both sides that shows up against bright pictures.
  draw->AddPolyline(points.data(), static_cast<int>(points.size()), kShadowColour,
                    ImDrawFlags_Closed, 3.0f);
  draw->AddPolyline(points.data(), static_cast<int>(points.size()), kMarkColour, ImDrawFlags_Closed,
                    1.0f);
}

void OutlineBox(ImDrawList* draw, const ViewPicture& picture, float left, float top, float right,
                float bottom) {
  const WindowPoint a = WindowPointOf(picture, left, top);
  const WindowPoint b = WindowPointOf(picture, right, bottom);
  Outline(draw, {ImVec2(a.x, a.y), ImVec2(b.x, a.y), ImVec2(b.x, b.y), ImVec2(a.x, b.y)});
}

void MarkWall(ImDrawList* draw, const Map& map, const Wall& wall, const ViewPicture& picture) {
  const Region* region = RegionOf(map, wall);
  if (region == nullptr || !DrawnThisFrame(*region) || wall.drawable == 0) {
    return;
  }
  // Columns are whole pixels, while heights are 22.10 fixed point: a y of 102400 is 102400 / 1024
  // = 100 pixels.
  const auto at = [&](int32_t column, int32_t y) {
    const WindowPoint p = WindowPointOf(picture, static_cast<float>(column), y / kFixed);
    return ImVec2(p.x, p.y);
  };
  Outline(draw, {at(wall.screenLeft, wall.ceilingLeftY), at(wall.screenRight, wall.ceilingRightY),
                 at(wall.screenRight, wall.floorRightY), at(wall.screenLeft, wall.floorLeftY)});
}

void MarkFloor(ImDrawList* draw, const Sector& sector, const ViewPicture& picture) {
  for (const Region* region : sector.regions) {
    if (region == nullptr || !DrawnThisFrame(*region) || region->polygonCount <= 0) {
      continue;
    }
    std::vector<ImVec2> points;
    // The count is capped by the array's size, so the loop cannot read past the stored points.
    const int32_t n =
        std::min(region->polygonCount, static_cast<int32_t>(region->floorPolygon.size()));
    for (int32_t i = 0; i < n; ++i) {
      const PolygonPoint& p = region->floorPolygon[static_cast<size_t>(i)];
      const WindowPoint w = WindowPointOf(picture, p.x / kFixed, p.y / kFixed);
      points.emplace_back(w.x, w.y);
    }
    Outline(draw, points);
  }
}

void MarkPolygonObject(ImDrawList* draw, const PolygonObject& object, const ViewPicture& picture) {
  bool any = false;
  float left = 0, top = 0, right = 0, bottom = 0;
  const int32_t n = std::min(object.visibleCount, static_cast<int32_t>(object.screenFaces.size()));
  for (int32_t f = 0; f < n; ++f) {
    // One face with an old stamp drops the whole mark, since a box over a mix of old and new faces
    // would be wrong.
    if (object.visibleFaces[static_cast<size_t>(f)]->visibleFrame != frameNumber) {
      return;  // not seen in the last frame
    }
    const ScreenFace& face = object.screenFaces[static_cast<size_t>(f)];
    for (int32_t i = 0; i < face.pointCount && i < static_cast<int32_t>(face.points.size()); ++i) {
      const float x = face.points[static_cast<size_t>(i)].x / kFixed;
      const float y = face.points[static_cast<size_t>(i)].y / kFixed;
      // The first point sets all four edges, and later ones only widen the box. Starting from the
      // zeros would stretch it to the picture's corner.
      left = any ? std::min(left, x) : x;
      right = any ? std::max(right, x) : x;
      top = any ? std::min(top, y) : y;
      bottom = any ? std::max(bottom, y) : y;
      any = true;
    }
  }
  if (any) {
    OutlineBox(draw, picture, left, top, right, bottom);
  }
}

}  // namespace

void MarkSelection(const Map& map, const ViewPicture& picture, uint32_t milliseconds) {
  // With 400 ms phases, 0 to 399 gives 0 and draws, 400 to 799 gives 1 and returns, and 800 gives
  // 2 and draws again.
  if ((milliseconds / kBlinkMs) % 2 != 0) {
    return;
  }
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  draw->PushClipRect(ImVec2(static_cast<float>(picture.left), static_cast<float>(picture.top)),
                     ImVec2(static_cast<float>(picture.left + picture.width),
                            static_cast<float>(picture.top + picture.height)),
                     true);
  // A selected wall takes precedence over a selected sector; the two kinds of object are tested
  // separately, so their marks can appear together with either.
  if (map.selectedWall != nullptr) {
    MarkWall(draw, map, *map.selectedWall, picture);
  } else if (map.selectedSector != nullptr) {
    MarkFloor(draw, *map.selectedSector, picture);
  }
  if (const BitmapObject* object = map.selectedBitmapObject;
      object != nullptr && static_cast<uint32_t>(object->frameStamp) == frameNumber) {
    OutlineBox(draw, picture, static_cast<float>(object->spriteLeft),
               static_cast<float>(object->spriteTop), static_cast<float>(object->spriteRight),
               static_cast<float>(object->spriteBottom));
  }
  if (map.selectedPolygonObject != nullptr) {
    MarkPolygonObject(draw, *map.selectedPolygonObject, picture);
  }
  draw->PopClipRect();
}

}  // namespace vavodor
