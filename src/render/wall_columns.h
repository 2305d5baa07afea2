// Walls drawn one screen column at a time between an upper and a lower edge, inside the clip
// window of renderState: a slab of the wall's texture (perspective-correct along the wall, lit
// by distance) or the sky. The sector renderer decides the slabs: a closed wall from ceiling to
// floor, the upper and lower steps of an opening into another sector.
#pragma once

#include <cstdint>

namespace vavodor {

class Bitmap;
struct Wall;

// topL/topR and botL/botR: screen y (22.10) of the slab's edges at the wall's screenLeft and
// screenRight; high > low are the world heights of the two edges.
void DrawWallSlab(const Wall& wall, int32_t topL, int32_t topR, int32_t botL, int32_t botR,
                  int32_t high, int32_t low);
// The same area painted with sky, exactly as a sky floor or ceiling shows it at those pixels.
void DrawBackdropWall(const Wall& wall, const Bitmap& sky, int32_t topL, int32_t topR, int32_t botL,
                      int32_t botR);

}  // namespace vavodor
