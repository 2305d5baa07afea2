// The demo world's art, each piece drawn from fixed seeds so that every run gives the same
// pictures and the same music.
#pragma once

#include <string>
#include <vector>

#include "picture.h"

namespace vavodor::art {

struct NamedPicture {
  std::string name;  // file name without the ending, as the world source refers to it
  Picture picture;
};

// The wall, floor and ceiling textures, 128 × 128, tiling in both directions.
std::vector<NamedPicture> MakeTextures();

// Sprites, index 0 transparent: still pictures (trees, bushes, a statue) and the frames of the
// torches, flags and magic balls.
std::vector<NamedPicture> MakeSprites();

// One of the four torch frames (0..3), 32 × 64; the title picture shows two of them.
Picture MakeTorch(int frame);

// The sky: dunes under a clear sky, 512 columns that join up all the way round.
Picture MakeSky();

// The program's title picture, 320 × 200.
Picture MakeTitle();

// The background music as score text.
std::string MakeThemeScore();

}  // namespace vavodor::art
