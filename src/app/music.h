// Background music: one MIDI file, started from its beginning and started again each time it
// ends, switched by the Audio menu's Music command. The rules live here; the sound itself is a
// MusicPlayer (SDL_mixer with a General MIDI soundfont in the program, a fake in the tests).
// User-interface thread only: the player reports the end of a piece through the window
// system's event queue, and the handler of that event calls OnPieceEnded.
#pragma once

#include <cstdint>
#include <string>

namespace vavodor {

// How a piece stopped, as the player reports it.
enum class MusicEnd {
  kFinished,  // played to its end
  kAborted,   // stopped or superseded by CloseAll
  kFailed,
};

class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;
  // True when music can be heard: an output device and whatever the player needs to play MIDI.
  virtual bool Available() = 0;
  // Stops and forgets every piece.
  virtual void CloseAll() = 0;
  // Makes file the current piece; false when it cannot be read.
  virtual bool Open(const std::string& file) = 0;
  // Plays the current piece from its beginning and reports its end later; false on failure.
  virtual bool Play() = 0;
};

class Music {
 public:
  explicit Music(MusicPlayer& player) : player(player) {}

  // Once, before anything plays: without a device, music is unavailable and switched off.
  void Init();
  // Starts file from the beginning, when music is available and on.
  void Play(const std::string& file);
  void Stop();
  // Plays the current piece again; a play that fails opens the file once more.
  void Restart();
  void Shutdown() { Stop(); }
  // The end-of-piece notice: a piece that finished starts again while music is on; aborted or
  // failed pieces are left alone.
  void OnPieceEnded(MusicEnd end);
  // The Music command: flips the switch, playing file or stopping.
  void Toggle(const std::string& file);

  bool IsAvailable() const { return available; }
  int32_t IsOn() const { return on; }
  void SetOn(int32_t value) { on = value; }
  // The Music item's check mark.
  bool Checked() const { return available && on == 1; }
  const std::string& CurrentFile() const { return currentFile; }

 private:
  MusicPlayer& player;
  bool available = false;
  int32_t on = 1;  // the Music setting, 1 on, 0 off
  std::string currentFile;
};

}  // namespace vavodor
