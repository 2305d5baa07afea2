// A thrown magic ball: a picture that flies along a straight line in the ground plane, falls
// under its own pull, and bounces off floors and ceilings until its life runs out.
//
// The engine owns its balls through unique_ptr and lists them in the order of flight, steps each
// once per frame and frees it when the step reports it dead. A ball crosses walls and "No Entry"
// floors alike; a point outside every region keeps it where it is horizontally while it goes on
// bouncing.
#pragma once

#include <cstdint>
#include <memory>

#include "data/object_list.h"
#include "world/world_object.h"

namespace vavodor {

// Frames a ball lives: it is stepped this many times plus one, and removed on the next frame.
inline constexpr int32_t kBallLife = 150;
// World units between a ball's y and the ceiling it bounces off.
inline constexpr int32_t kBallClearance = 21;

// The list item's key is never used: the ball list is not sorted.
struct Ball : ListItem {
  int32_t vx = 0;                       // world units per frame along x
  int32_t vz = 0;                       // world units per frame along z
  int32_t vy = 0;                       // world units per frame, up positive
  int32_t ay = 0;                       // change of vy per frame, negative
  std::unique_ptr<WorldObject> object;  // the picture that flies, placed with relinking on
  int32_t life = kBallLife;             // frames left
};

// One frame of flight; false once the ball is dead (its object is then left where it was).
bool StepBall(Ball& ball);

}  // namespace vavodor
