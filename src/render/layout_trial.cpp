#include "render/layout_trial.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vavodor {

void LayoutTrial::Start(int32_t width, int32_t height, std::vector<Layout> layouts) {
  frameWidth = width;
  frameHeight = height;
  candidates = std::move(layouts);
  if (candidates.empty())
    candidates.push_back(Layout{});
  Restart();
}

void LayoutTrial::Restart() {
  const auto others = static_cast<int32_t>(candidates.size()) - 1;
  // Each round tries the default and another in turn; one more try of the default ends it.
  triedNs.assign(static_cast<size_t>(2 * others * kRounds + 1), 0);
  trying = others > 0;
  current = 0;
  tried = 0;
  frame = 0;
}

int32_t LayoutTrial::CandidateOfTry(int32_t k) const {
  const auto others = static_cast<int32_t>(candidates.size()) - 1;
  return k % 2 == 0 ? 0 : 1 + (k / 2) % others;
}

void LayoutTrial::Measured(int64_t ns) {
  if (!trying) {
    // Kept until the next trial, which begins with the default again.
    if (candidates.size() > 1 && ++frame >= kKeptFrames)
      Restart();
    return;
  }
  if (frame >= kSettlingFrames)
    measuredNs[static_cast<size_t>(frame - kSettlingFrames)] = ns;
  if (++frame < kSettlingFrames + kMeasuredFrames)
    return;
  std::sort(measuredNs.begin(), measuredNs.end());
  triedNs[static_cast<size_t>(tried)] =
      static_cast<double>(measuredNs[kMeasuredFrames / 2 - 1] + measuredNs[kMeasuredFrames / 2]) /
      2;
  frame = 0;
  if (++tried < static_cast<int32_t>(triedNs.size())) {
    current = CandidateOfTry(tried);
    return;
  }
  Choose();
}

void LayoutTrial::Choose() {
  // Each other candidate's time against the default's around it, in each round; its median
  // round counts, so that a round slowed by something else on the machine counts as little as
  // one that was lucky.
  const size_t others = candidates.size() - 1;
  std::vector<std::vector<double>> ratios(others);
  for (size_t k = 1; k + 1 < triedNs.size(); k += 2) {
    const double around = (triedNs[k - 1] + triedNs[k + 1]) / 2;
    const auto c = static_cast<size_t>(CandidateOfTry(static_cast<int32_t>(k))) - 1;
    ratios[c].push_back(around > 0 ? triedNs[k] / around : 1.0);
  }
  double best = kClearlyFaster;
  current = 0;
  for (size_t c = 0; c < others; ++c) {
    std::vector<double>& r = ratios[c];
    const auto faster = std::count_if(r.begin(), r.end(), [](double x) { return x < 1; });
    std::nth_element(r.begin(), r.begin() + static_cast<ptrdiff_t>(r.size() / 2), r.end());
    if (const double median = r[r.size() / 2];
        median < best && faster + 1 >= static_cast<ptrdiff_t>(r.size())) {
      best = median;
      current = static_cast<int32_t>(c) + 1;
    }
  }
  trying = false;
  frame = 0;
}

}  // namespace vavodor
