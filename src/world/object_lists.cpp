/*
 * Turns the archive's text lists into object templates and placed objects of a Map. The readers
 * hand WalkList a callback for one line, which parses the numbers, checks them, fills its target
 * and returns a Status. The template readers have to run before the placement readers, because a
 * placement names its template by index and is checked against the counts they leave in the map.
 * Sprite images must be loaded earlier still, since the frames of a bitmap template point at them.
 * The token helpers keep the reading of numbers within one line.
 */
#include "world/object_lists.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/bitmap.h"
#include "data/text_list.h"
#include "world/bitmap_object.h"
#include "world/map.h"
#include "world/map_format.h"
#include "world/polygon_object.h"

namespace vavodor {

namespace {

constexpr int32_t kSpinBase = 5;  // 1/2048 turn per frame
constexpr int32_t kSpinRange = 50;
constexpr int32_t kSignRange = 100;
constexpr int32_t kNegativeBelow = 50;
constexpr int32_t kColourRows = 256;

// The zero terminator, spaces, tabs and line ends are not token bytes, so a scan over a token
// stops at them. The unsigned cast puts bytes from 0x80 up above the range instead of making them
// negative.
bool IsTokenByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x21 && b <= 0x7F;
}

// The token after the one at p when it lies on the same line, else null. Tokens run on across
// line ends for NextToken; a line missing its last numbers would otherwise take them from the
// next line, which the walk then handles as an entry of its own as well.
const char* NextOnLine(const char* p) {
  const char* next = NextToken(p);
  if (next == nullptr)
    return nullptr;
  // Skips the current token, then inspects the gap before the next one. Only spaces keep the two
  // on one line: "12 7" leads to 7, while a tab, carriage return or line feed in the gap gives
  // null.
  const char* q = p;
  while (IsTokenByte(*q))
    ++q;
  for (; q < next; ++q) {
    if (*q != ' ')
      return nullptr;
  }
  return next;
}

// Reads up to count numbers from the token at first on, along its line; returns how many.
int32_t ReadLineNumbers(const char* first, int32_t count, int32_t* values) {
  // Numbers past count are left unread without complaint, so the result can only reveal a line
  // that is too short. Entries of values beyond the returned number are not written.
  const char* t = first;
  int32_t n = 0;
  for (; n < count && t != nullptr; ++n, t = NextOnLine(t))
    values[n] = TokenNumber(t);
  return n;
}

Status CheckRoom(int32_t line, int32_t capacity, const char* what) {
  if (line < capacity)
    return Status::Ok();
  return Status::Error("more than " + std::to_string(capacity) + " " + what);
}

Status CheckFieldCount(int32_t got, int32_t wanted) {
  if (got == wanted)
    return Status::Ok();
  return Status::Error("holds " + std::to_string(got) + " numbers, " + std::to_string(wanted) +
                       " expected");
}

// With three templates loaded, 0 … 2 pass while -1 and 3 are refused; with none loaded, no index
// passes.
Status CheckTemplateIndex(int32_t index, uint32_t loaded, const char* what) {
  if (index >= 0 && static_cast<uint32_t>(index) < loaded)
    return Status::Ok();
  return Status::Error("template index " + std::to_string(index) + ", but " +
                       std::to_string(loaded) + " " + what + " templates were loaded");
}

// The sprite image of index, or a failure naming it.
Status SpriteImage(Map& map, int32_t index, const std::string& what, Bitmap*& image) {
  if (index < 0 || static_cast<uint32_t>(index) >= map.spriteImageCount) {
    return Status::Error(what + ": sprite index " + std::to_string(index) + ", but " +
                         std::to_string(map.spriteImageCount) + " sprite images were loaded");
  }
  // Points into the map's own images, so a template borrows its pictures. On failure image is left
  // untouched.
  image = &map.spriteImages[index];
  return Status::Ok();
}

// The frames are collected in a local vector and handed over only when the last index has passed,
// so a bad line leaves target as it was. For "A 3 5 6 7 9" the count is 3, the frames are images
// 5, 6 and 7, and 9 becomes animationValue.
Status ReadAnimation(Map& map, const char* countToken, BitmapObject& target) {
  if (countToken == nullptr)
    return Status::Error("animation without a frame count");
  const int32_t count = TokenNumber(countToken);
  if (count < 1) {
    return Status::Error("animation of " + std::to_string(count) + " frames");
  }
  std::vector<Bitmap*> frames;
  const char* t = countToken;
  for (int32_t i = 0; i < count; ++i) {
    // Steps on from the previous token, so after the loop t stands on the last sprite index, from
    // which the trailing number is found.
    t = NextOnLine(t);
    const std::string what = "frame " + std::to_string(i);
    if (t == nullptr) {
      return Status::Error(what + " of " + std::to_string(count) + " has no sprite index");
    }
    Bitmap* image = nullptr;
    if (Status s = SpriteImage(map, TokenNumber(t), what, image); !s.ok())
      return s;
    frames.push_back(image);
  }
  target.SetFrames(&map, kAnimatedPicture, std::move(frames));
  // The number after the frames is carried with the template and never read.
  target.animationValue = TokenNumber(NextOnLine(t));
  return Status::Ok();
}

// The token passed in is the template's name, which is skipped; the word after it decides between
// a still picture and an animation.
Status ReadBitmapTemplate(Map& map, int32_t line, const char* token) {
  if (Status room = CheckRoom(line, kMaxBitmapObjectTemplates, "bitmap object templates");
      !room.ok()) {
    return room;
  }
  BitmapObject& target = map.bitmapObjectTemplates[line];
  const char* t = NextOnLine(token);
  if (t == nullptr)
    return Status::Error("template without a sprite index");
  // Any word beginning with A, not only A itself, starts an animation.
  if (*t == 'A')
    return ReadAnimation(map, NextOnLine(t), target);
  Bitmap* image = nullptr;
  if (Status s = SpriteImage(map, TokenNumber(t), "still picture", image); !s.ok())
    return s;
  target.SetFrames(&map, kStillPicture, {image});
  target.animationValue = 0;
  return Status::Ok();
}

// The three magnitudes are drawn before the three signs; another order would give other rates for
// the same rand seed. A magnitude draw of 73 gives 73 % 50 + 5 = 28, and a sign draw of 149 gives
// 49, below 50, so the rate becomes -28.
void DrawSpinRates(PolygonObject& object) {
  object.spinX = std::rand() % kSpinRange + kSpinBase;
  object.spinY = std::rand() % kSpinRange + kSpinBase;
  object.spinZ = std::rand() % kSpinRange + kSpinBase;
  if (std::rand() % kSignRange < kNegativeBelow)
    object.spinX = -object.spinX;
  if (std::rand() % kSignRange < kNegativeBelow)
    object.spinY = -object.spinY;
  if (std::rand() % kSignRange < kNegativeBelow)
    object.spinZ = -object.spinZ;
}

// Lists object at the head of list; the map owns it whether or not the pool had a node left.
void KeepPlaced(Map& map, ObjectList& list, std::unique_ptr<WorldObject> object) {
  // The raw pointer is taken before the move empties the unique_ptr. Moving ownership does not
  // move the object, so the listed pointer stays good for as long as placedObjects holds it.
  list.AddHead(object.get());
  map.placedObjects.push_back(std::move(object));
}

}  // namespace

Status ReadBitmapObjectTemplates(Map& map, ResMgr& resMgr, const char* name, int32_t& lineCount) {
  map.bitmapObjectTemplateCount = 0;
  Status status = WalkList(
      resMgr, name,
      [&map](int32_t line, const char* token) {
        Status s = ReadBitmapTemplate(map, line, token);
        if (s.ok())
          map.bitmapObjectTemplateCount = static_cast<uint32_t>(line) + 1;
        return s;
      },
      lineCount);
  return status;
}

Status ReadPolygonObjectTemplates(Map& map, ResMgr& resMgr, const char* name, int32_t& lineCount) {
  map.polygonObjectTemplateCount = 0;
  return WalkList(
      resMgr, name,
      [&map, &resMgr](int32_t line, const char* token) {
        if (Status room = CheckRoom(line, kMaxPolygonObjectTemplates, "polygon object templates");
            !room.ok()) {
          return room;
        }
        char body[kTokenBufferSize];
        // LoadBody looks the body up by its exact entry name, so the token is cut out of the line
        // first.
        CopyToken(token, body);
        Status s = map.polygonObjectTemplates[line].LoadBody(map, kTurnedBody, resMgr, body);
        if (s.ok())
          map.polygonObjectTemplateCount = static_cast<uint32_t>(line) + 1;
        return s;
      },
      lineCount);
}

Status ReadPlacedBitmapObjects(Map& map, ResMgr& resMgr, const char* name, int32_t& lineCount) {
  return WalkList(
      resMgr, name,
      [&map](int32_t, const char* token) {
        std::array<int32_t, kPlacedBitmapFields> v{};
        const int32_t got = ReadLineNumbers(token, kPlacedBitmapFields, v.data());
        // A short line is refused here, before the zeros that fill the rest of v could pass for a
        // position, flags or template 0.
        if (Status s = CheckFieldCount(got, kPlacedBitmapFields); !s.ok())
          return s;
        // The saved y is not used: the floor decides.
        const PlacedBitmapLine placed = PlacedBitmapFromNumbers(v.data());
        const int32_t i = placed.templateIndex;
        if (Status s = CheckTemplateIndex(i, map.bitmapObjectTemplateCount, "bitmap object");
            !s.ok()) {
          return s;
        }
        std::unique_ptr<BitmapObject> object = map.bitmapObjectTemplates[i].CreateFromTemplate();
        object->SetHeight(placed.height);
        object->MoveTo(placed.x, placed.z, true);
        object->SetTypeIndex(i);
        object->SetFlags(placed.flags);
        KeepPlaced(map, map.bitmapObjects, std::move(object));
        return Status::Ok();
      },
      lineCount);
}

Status ReadPlacedPolygonObjects(Map& map, ResMgr& resMgr, const char* name, int32_t& lineCount) {
  return WalkList(
      resMgr, name,
      [&map](int32_t, const char* token) {
        std::array<int32_t, kPlacedPolygonFields> v{};
        const int32_t got = ReadLineNumbers(token, kPlacedPolygonFields, v.data());
        if (Status s = CheckFieldCount(got, kPlacedPolygonFields); !s.ok())
          return s;
        // The saved y is not used: the floor decides.
        const PlacedPolygonLine placed = PlacedPolygonFromNumbers(v.data());
        const int32_t i = placed.templateIndex;
        const int32_t c = placed.faceColour;
        if (Status s = CheckTemplateIndex(i, map.polygonObjectTemplateCount, "polygon object");
            !s.ok()) {
          return s;
        }
        // The colour row selects 256 entries of the colour lookup table.
        if (c < 0 || c >= kColourRows) {
          return Status::Error("face colour " + std::to_string(c) + " is not a colour row 0 … " +
                               std::to_string(kColourRows - 1));
        }
        std::unique_ptr<PolygonObject> object = map.polygonObjectTemplates[i].CreateFromTemplate();
        // The order matters: PlaceOnFloor reads the sector, which CreateFromTemplate does not
        // copy, so the object has to be moved into place first. It also assigns y outright, so the
        // height is applied after it.
        object->MoveTo(placed.x, placed.z, true);
        object->rotX = placed.rotX;
        object->yaw = placed.rotY;
        object->rotZ = placed.rotZ;
        object->PlaceOnFloor();
        object->SetHeight(placed.height);
        object->red = placed.red;
        object->green = placed.green;
        object->blue = placed.blue;
        // The saved row is applied directly. ResetColors would search a palette for the nearest
        // match to red, green and blue and could arrive at another row.
        object->SetFaceColour(c);
        object->SetFlags(placed.flags);
        object->SetTypeIndex(i);
        // Drawn whatever the flags say; Spin later applies only the axes whose flag is set.
        DrawSpinRates(*object);
        KeepPlaced(map, map.polygonObjects, std::move(object));
        return Status::Ok();
      },
      lineCount);
}

}  // namespace vavodor
