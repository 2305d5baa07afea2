#include "app/sdl_music_player.h"

#include <SDL.h>
#include <SDL_mixer.h>
#if VAVODOR_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <atomic>
#include <filesystem>
#include <sstream>

namespace vavodor {
namespace {

// Set while the program itself halts the music: the mixer calls the finished callback for a
// halt too, and such an end must not start the piece again.
std::atomic<bool> halting{false};
uint32_t endEventType = static_cast<uint32_t>(-1);

void SDLCALL OnMusicFinished() {
  SDL_Event event{};
  event.type = endEventType;
  event.user.code = static_cast<int32_t>(halting.load() ? MusicEnd::kAborted : MusicEnd::kFinished);
  SDL_PushEvent(&event);
}

// True when one of the semicolon-separated soundfont paths names a file that exists.
bool SoundFontPresent() {
  const char* fonts = Mix_GetSoundFonts();
  if (fonts == nullptr) {
    return false;
  }
  std::stringstream list(fonts);
  std::string path;
  std::error_code ec;
  while (std::getline(list, path, ';')) {
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
      return true;
    }
  }
  return false;
}

#if VAVODOR_HAVE_ALSA
void IgnoreAlsaReport(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                      const char* /*fmt*/, ...) {}
#endif

}  // namespace

void QuietSoundLibrary() {
#if VAVODOR_HAVE_ALSA
  // SDL loads the same libasound by name, so the handler set here is the one it reports to.
  snd_lib_error_set_handler(IgnoreAlsaReport);
#endif
}

uint32_t SdlMusicPlayer::EndEventType() {
  if (endEventType == static_cast<uint32_t>(-1)) {
    endEventType = SDL_RegisterEvents(1);
  }
  return endEventType;
}

SdlMusicPlayer::SdlMusicPlayer() {
  EndEventType();
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    problem = "no audio";
    return;
  }
  Mix_Init(MIX_INIT_MID);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    problem = std::string("no audio device: ") + Mix_GetError();
    return;
  }
  audioOpen = true;
  if (!Mix_HasMusicDecoder("MIDI")) {
    problem = "SDL_mixer cannot play MIDI";
    return;
  }
  if (!SoundFontPresent()) {
    problem = "no General MIDI soundfont (set SDL_SOUNDFONTS or install fluid-soundfont-gm)";
    return;
  }
  Mix_HookMusicFinished(OnMusicFinished);
  available = true;
}

SdlMusicPlayer::~SdlMusicPlayer() {
  CloseAll();
  if (audioOpen) {
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
  }
  Mix_Quit();
}

void SdlMusicPlayer::CloseAll() {
  if (music == nullptr) {
    return;
  }
  halting = true;
  Mix_HaltMusic();
  halting = false;
  Mix_FreeMusic(music);
  music = nullptr;
}

bool SdlMusicPlayer::Open(const std::string& file) {
  if (!available) {
    return false;
  }
  CloseAll();
  music = Mix_LoadMUS(file.c_str());
  return music != nullptr;
}

bool SdlMusicPlayer::Play() {
  if (music == nullptr) {
    return false;
  }
  // Once from the start; the end event asks for the next time round.
  return Mix_PlayMusic(music, 1) == 0;
}

}  // namespace vavodor
