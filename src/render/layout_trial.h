// Which of a few ways of cutting a frame into pieces draws it fastest on this machine, found by
// trying them. How a frame is best cut depends on more than its size and the count of threads:
// at 1920x1200 on 15 threads, 15 strips in four bands each drew the demo walk in 0.85 of the time
// of 30 whole strips, while at 1280x800 on 8 threads four bands took up to 1.26 times as long as
// none; the world, the cores and the caches all play their part. So each way is tried in turn
// for a few frames, over several rounds (a machine's speed drifts, and the view with it), and the
// frames then keep to the fastest, until the next trial some thousands of frames later. A try
// counts its median frame: on many threads a frame now and then takes several times as long as
// the others (a thread that the system put aside for a moment), which says nothing of the way.
//
// The way drawn by default comes first among the candidates, and every other is tried between
// two tries of the default: a frame's cost follows the view, which changes as the player walks,
// and against the frames just before and after it a try measures the way, not the view. Another
// way replaces the default only when it is clearly faster in its median round and faster in all
// rounds but one. How a frame is cut never changes what is drawn: only how fast.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vavodor {

class LayoutTrial {
 public:
  // Column strips, each drawn in bands of rows but the first whole ones, which are drawn in one
  // piece each.
  struct Layout {
    int32_t strips = 1;
    int32_t bands = 1;
    int32_t whole = 0;  // 0 with one band
    bool operator==(const Layout&) const = default;
    int32_t Pieces() const { return whole + (strips - whole) * bands; }
  };

  // Frames of each try: the first few after a change are left out, as the pieces' lines of
  // the frame move to the caches of the threads that now draw them.
  static constexpr int32_t kSettlingFrames = 2;
  static constexpr int32_t kMeasuredFrames = 6;
  static constexpr int32_t kRounds = 5;
  // Frames drawn the chosen way before the candidates are tried again.
  static constexpr int32_t kKeptFrames = 4000;
  // How much faster than the default a candidate must be to replace it, in its median round,
  // and faster at all in every round but one: on 15 threads at 640x400, where no way was faster
  // in runs of whole walks, single rounds of the trial still came out as low as 0.25.
  static constexpr double kClearlyFaster = 0.93;

  // Starts trying candidates (the default first) on frames of this size.
  void Start(int32_t width, int32_t height, std::vector<Layout> candidates);
  bool IsFor(int32_t width, int32_t height) const {
    return !candidates.empty() && width == frameWidth && height == frameHeight;
  }
  // How the next frame is to be cut.
  Layout Current() const { return candidates[static_cast<size_t>(current)]; }
  // Which of the candidates that is.
  int32_t CurrentIndex() const { return current; }
  int32_t Candidates() const { return static_cast<int32_t>(candidates.size()); }
  // How long the frame just drawn, cut as Current() said, took in all, in nanoseconds.
  void Measured(int64_t ns);
  bool Trying() const { return trying; }

 private:
  // Begins the trial again from its first try, the default's.
  void Restart();
  // The candidate of try k of a trial: the default at every even try, the others in turn at the
  // odd ones.
  int32_t CandidateOfTry(int32_t k) const;
  void Choose();

  int32_t frameWidth = -1;
  int32_t frameHeight = -1;
  std::vector<Layout> candidates;
  std::vector<double> triedNs;  // per try of the trial: the median of its measured frames
  bool trying = false;
  int32_t current = 0;                                // the candidate drawing now
  int32_t tried = 0;                                  // tries done in this trial
  int32_t frame = 0;                                  // of the current try, or since the choice
  std::array<int64_t, kMeasuredFrames> measuredNs{};  // the current try's frames
};

}  // namespace vavodor
