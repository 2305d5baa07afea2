#include "app/music.h"

namespace vavodor {

void Music::Init() {
  currentFile.clear();
  available = player.Available();
  if (!available) {
    on = 0;
  }
}

void Music::Play(const std::string& file) {
  if (file.empty() || on != 1 || !available) {
    return;
  }
  currentFile = file;
  // What the open and the play report is not looked at: a piece that fails is simply silent.
  player.CloseAll();
  player.Open(currentFile);
  player.Play();
}

void Music::Stop() {
  if (available) {
    player.CloseAll();
  }
}

void Music::Restart() {
  if (!available || on != 1 || currentFile.empty()) {
    return;
  }
  if (!player.Play()) {
    player.CloseAll();
    player.Open(currentFile);
    player.Play();
  }
}

void Music::OnPieceEnded(MusicEnd end) {
  if (on == 1 && end == MusicEnd::kFinished) {
    Restart();
  }
}

void Music::Toggle(const std::string& file) {
  on = 1 - on;
  if (on == 1) {
    Play(file);
  } else {
    Stop();
  }
}

}  // namespace vavodor
