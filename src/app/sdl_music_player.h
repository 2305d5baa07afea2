// The music player of the program: SDL_mixer playing MIDI through FluidSynth with a General
// MIDI soundfont (found through SDL_SOUNDFONTS or the usual places, such as Debian's
// /usr/share/sounds/sf2/FluidR3_GM.sf2). The end of a piece is reported as an SDL user event of
// type EndEventType() whose code is the MusicEnd; the mixer's callback runs on the audio thread
// and only posts that event.
#pragma once

#include <cstdint>
#include <string>

#include "app/music.h"

struct _Mix_Music;

namespace vavodor {

// Stops the sound library beneath SDL (ALSA on Linux) from writing its own reports to stderr.
// Where there is no sound device it writes eight lines for one failed open, which SDL reports in
// an error of its own. Call before SDL's audio starts; does nothing where there is no ALSA.
void QuietSoundLibrary();

class SdlMusicPlayer : public MusicPlayer {
 public:
  // Opens the audio device and checks for MIDI playback; SDL's audio must be initialised
  // already, or fail, in which case music is unavailable. Why it is unavailable is in Problem().
  SdlMusicPlayer();
  ~SdlMusicPlayer() override;
  SdlMusicPlayer(const SdlMusicPlayer&) = delete;
  SdlMusicPlayer& operator=(const SdlMusicPlayer&) = delete;

  bool Available() override { return available; }
  void CloseAll() override;
  bool Open(const std::string& file) override;
  bool Play() override;

  const std::string& Problem() const { return problem; }
  static uint32_t EndEventType();

 private:
  bool audioOpen = false;
  bool available = false;
  std::string problem;
  _Mix_Music* music = nullptr;
};

}  // namespace vavodor
