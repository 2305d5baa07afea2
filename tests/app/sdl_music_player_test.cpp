#include "app/sdl_music_player.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "support/archive_builder.h"

namespace vavodor {
namespace {

// A standard MIDI file of one short note.
std::vector<uint8_t> ShortTune() {
  std::vector<uint8_t> track = {
      0x00, 0x90, 60,   100,  // note on
      0x10, 0x80, 60,   0,    // 16 ticks later, a twelfth of a second at 120 bpm: note off
      0x00, 0xFF, 0x2F, 0,    // end of track
  };
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                               1,   0,   192, 'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// SDL's audio through its dummy driver, so the test needs no sound card.
class SdlMusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    player.emplace();
    if (!player->Available()) {
      GTEST_SKIP() << "no MIDI playback here: " << player->Problem();
    }
    tune = dir.File("TUNE.MID");
    const std::vector<uint8_t> bytes = ShortTune();
    std::ofstream(tune, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void TearDown() override {
    player.reset();
    SDL_Quit();
  }

  // The code of the next end-of-piece event within ms, nullopt for none.
  std::optional<MusicEnd> WaitForEnd(uint32_t ms) {
    const uint32_t until = SDL_GetTicks() + ms;
    SDL_Event event;
    while (int32_t(until - SDL_GetTicks()) > 0) {
      if (SDL_WaitEventTimeout(&event, 50) && event.type == SdlMusicPlayer::EndEventType()) {
        return static_cast<MusicEnd>(event.user.code);
      }
    }
    return std::nullopt;
  }

  test::TempDir dir;
  std::string tune;
  std::optional<SdlMusicPlayer> player;
};

TEST_F(SdlMusicPlayerTest, APieceThatEndsIsReportedFinishedThroughTheEventQueue) {
  ASSERT_TRUE(player->Open(tune));
  ASSERT_TRUE(player->Play());
  EXPECT_EQ(WaitForEnd(10000), MusicEnd::kFinished);
  // Played again from the start, it ends again.
  ASSERT_TRUE(player->Play());
  EXPECT_EQ(WaitForEnd(10000), MusicEnd::kFinished);
}

TEST_F(SdlMusicPlayerTest, StoppingIsReportedAborted) {
  ASSERT_TRUE(player->Open(tune));
  ASSERT_TRUE(player->Play());
  player->CloseAll();
  EXPECT_EQ(WaitForEnd(2000), MusicEnd::kAborted);
  EXPECT_FALSE(player->Play());  // nothing is open any more
}

TEST_F(SdlMusicPlayerTest, AFileThatCannotBeReadDoesNotOpen) {
  EXPECT_FALSE(player->Open(dir.File("NONE.MID")));
  EXPECT_FALSE(player->Play());
}

}  // namespace
}  // namespace vavodor
