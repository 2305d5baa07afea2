// Figures of a benchmark run: the cost of the renderer's frames against the cost of its
// innermost work alone, measured in the same run on the same canvas, so that their ratio shows
// how close the renderer comes to the memory and lookup limit of the machine.
#pragma once

#include <cstdint>
#include <vector>

namespace vavodor {
class Canvas;
class FrameThreads;
}  // namespace vavodor

namespace vavodor::render_tool {

// Median of the samples (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> samples);

// What a run of frames cost, from the time of each frame (ns).
struct FrameFigures {
  int64_t frames = 0;
  double meanNs = 0.0;    // the total time over the frames, ns per frame
  double medianNs = 0.0;  // ns per frame
};
FrameFigures SummariseFrames(std::vector<double> frameNs);

// The floor of any texture-mapped, lit renderer: for every pixel of a width × height canvas, in
// memory order, one texel fetch (from a 128 × 128 texture, walked with a 16.16 step as a span
// walks it), one colour-lookup fetch (colorTable, 256 × 256) and one store into frame. Returns
// the median over the repetitions, in ns per pixel. frame receives the last fill.
double MeasureFillNsPerPixel(const uint8_t* texture, const uint8_t* colorTable, uint8_t* frame,
                             int32_t width, int32_t height, int32_t repetitions);

// The same fill of canvas's pixels (its colour table for the lookups), drawn by pool in the pieces
// it cuts a frame of that size into, as a frame of the renderer would be: the cost of a frame's
// worth of work that needs no walk and splits evenly, with the pool's own waking, waiting and
// pieces, on this machine. Returns the median over the repetitions, after as many drawn untimed
// (the pool measures the pieces and evens them out), in ns per frame; 0 where the pool would not
// draw such a frame. Overwrites the canvas's picture, and the pool's measures of the pieces.
double MeasurePoolFillNs(FrameThreads& pool, Canvas& canvas, const uint8_t* texture,
                         int32_t repetitions);

}  // namespace vavodor::render_tool
