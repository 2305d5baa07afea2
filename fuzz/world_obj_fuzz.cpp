// The world compiler's bodies: the input is an OBJ file, converted as a polygon template of the
// demo world's kind (scaled, offset); a body converted must hold what its counts say, with every
// corner a vertex of the body and every coordinate within the limit.
#include <cstdint>
#include <string>
#include <vector>

#include "body_converter.h"
#include "fuzz_support.h"

namespace {

int32_t At(const std::vector<uint8_t>& bod, size_t word) {
  const size_t i = word * 4;
  return static_cast<int32_t>(uint32_t{bod[i]} | uint32_t{bod[i + 1]} << 8 |
                              uint32_t{bod[i + 2]} << 16 | uint32_t{bod[i + 3]} << 24);
}

void CheckBody(const std::vector<uint8_t>& bod) {
  using vavodor::fuzz::Fail;
  const size_t words = bod.size() / 4;
  if (bod.size() % 4 != 0 || words < 2)
    Fail("a body that is not whole 32-bit words");
  const int32_t vertices = At(bod, 0);
  const int32_t faces = At(bod, 1);
  size_t next = 2 + size_t(vertices) * 3;
  if (vertices < 0 || faces < 0 || next > words)
    Fail("a body shorter than its counts");
  for (size_t i = 2; i < next; ++i) {
    const int32_t c = At(bod, i);
    if (c < -vavodor::world::kBodyCoordinateLimit || c > vavodor::world::kBodyCoordinateLimit)
      Fail("a body coordinate beyond the limit");
  }
  for (int32_t f = 0; f < faces; ++f) {
    if (next >= words)
      Fail("a body shorter than its faces");
    const int32_t corners = At(bod, next++);
    if ((corners != 3 && corners != 4) || next + size_t(corners) > words)
      Fail("a face of " + std::to_string(corners) + " corners");
    for (int32_t k = 0; k < corners; ++k) {
      const int32_t index = At(bod, next++);
      if (index < 0 || index >= vertices)
        Fail("a corner that is not a vertex of the body");
    }
  }
  if (next != words)
    Fail("bytes after the last face of a body");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vavodor::fuzz::ScratchPath("fuzz.obj");
  vavodor::fuzz::WriteFile(path, data, size);
  vavodor::world::BodySource body;
  body.body.name = "FUZZ";
  body.body.file = path;
  body.scale = {16, 24, 16};
  body.offset = {0, 2, 0};
  std::vector<uint8_t> bod;
  vavodor::world::Diagnostics diagnostics;
  const bool converted = vavodor::world::ObjToBody(path, body, bod, diagnostics);
  if (converted != !diagnostics.HasErrors())
    vavodor::fuzz::Fail("the conversion's result and its diagnostics disagree");
  if (converted)
    CheckBody(bod);
  return 0;
}
