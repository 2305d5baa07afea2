// Throwing a magic ball (the Insert key): a picture made from one of the map's four ball
// templates, launched from the thrower's place along its heading with a random speed, pull and
// lift.
//
// The engine lists the ball (Engine::AddBall), steps it once per frame (StepBall, engine/ball.h)
// and frees it when it dies or the world is unloaded. Single-threaded: the draws come from the
// process-wide generator.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/ball.h"

namespace vavodor {

class Map;

// The first of the four bitmap-object templates a ball picture is made from.
inline constexpr int32_t kFirstBallTemplate = 6;

// Draws five numbers from random, in this order: the template (6 + r mod 4), the speed shift
// (10 + r mod 4), the pull (−1 − r mod 5), the lift (55 + r mod 20) and the heading offset
// (r mod 200 − 100 from the thrower's yaw). The ball's picture stands at the thrower's x and z
// (listed in that region), lift units above the floor there, free of MoveTo's height; it flies
// at (sine, cosine)(heading) >> shift units per frame. Null, after the same five draws, when
// the template has no picture or the thrower's point lies in no region of the map.
std::unique_ptr<Ball> MakeThrownBall(const Map& map, const WorldObject& thrower,
                                     int (*random)() = std::rand);

}  // namespace vavodor
