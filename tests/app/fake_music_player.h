// A music player that records what it is asked, as strings like the commands a sequencer took.
#pragma once

#include <string>
#include <vector>

#include "app/music.h"

namespace vavodor::test {

class FakeMusicPlayer : public MusicPlayer {
 public:
  bool Available() override { return device; }
  void CloseAll() override { calls.push_back("close all"); }
  bool Open(const std::string& file) override {
    calls.push_back("open " + file);
    return true;
  }
  bool Play() override {
    calls.push_back("play");
    return playWorks;
  }

  bool device = true;
  bool playWorks = true;
  std::vector<std::string> calls;
};

}  // namespace vavodor::test
