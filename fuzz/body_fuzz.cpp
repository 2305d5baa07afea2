// ".BOD" bodies: the input is the demo world's "CUBE.BOD", the first polygon-object template,
// and the placement list puts two of them just ahead of the viewer's start, one spinning about
// all three axes, so that every body loaded is also turned, lit, projected and filled.
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "fuzz_support.h"
#include "render/canvas.h"
#include "world/camera.h"
#include "world/sine_table.h"

namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 100;

// Two placements of template 0 ahead of where the demo world starts the viewer: near, spinning,
// and farther, to the side and turned.
std::string Placements() {
  vavodor::Engine engine;
  const vavodor::Status status =
      engine.Load(kWidth, kHeight, vavodor::kTopDown, vavodor::fuzz::DemoWorldPath().c_str(), 1);
  if (!status.ok())
    vavodor::fuzz::Fail("the demo world does not load: " + status.message());
  const vavodor::Camera& camera = *engine.GetCamera();
  auto ahead = [&](int32_t distance, int32_t side) {
    const int32_t sin = vavodor::Sine(camera.yaw);
    const int32_t cos = vavodor::Cosine(camera.yaw);
    const int64_t x = camera.x + ((int64_t{sin} * distance + int64_t{cos} * side) >> 16);
    const int64_t z = camera.z + ((int64_t{cos} * distance - int64_t{sin} * side) >> 16);
    return std::to_string(x) + " 0 " + std::to_string(z);
  };
  return "0 " + ahead(120, 0) + " 0 0 0 30 150 128 128 128 7\r\n" + "0 " + ahead(300, 60) +
         " 100 300 500 10 90 128 128 128 0\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string placements = Placements();
  vavodor::fuzz::ArchiveImage world = vavodor::fuzz::DemoWorld();
  world.Set("CUBE.BOD", vavodor::fuzz::Bytes(data, data + size));
  world.Set("APLYOBJS.TXT", vavodor::fuzz::Bytes(placements.begin(), placements.end()));
  const std::string path = vavodor::fuzz::ScratchPath("VAVODOR.REZ");
  vavodor::fuzz::WriteFile(path, world.Join());
  vavodor::fuzz::LoadAndRender(path, kWidth, kHeight);
  return 0;
}
