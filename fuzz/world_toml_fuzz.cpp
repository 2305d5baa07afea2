// The world compiler's source: the input is world.toml, in a folder where the demo world's
// pictures, bodies and music lie under the names the demo world gives them, and is checked as
// "vavodor-world check" checks it: the schema, the names, the files, the geometry and the
// placements.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz_support.h"
#include "world_check.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder with links to the demo world's art and bodies.
std::string SourceFolder() {
  const fs::path folder = fs::path(vavodor::fuzz::ScratchFolder()) / "world";
  const fs::path demo = fs::path(VAVODOR_SOURCE_DIR) / "worlds" / "demo";
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const char* link : {"art", "bodies"}) {
    fs::remove(folder / link, ec);
    fs::create_directory_symlink(demo / link, folder / link, ec);
    if (ec)
      vavodor::fuzz::Fail((folder / link).string() + ": cannot link: " + ec.message());
  }
  return folder.string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = SourceFolder();
  const std::string path = folder + "/world.toml";
  vavodor::fuzz::WriteFile(path, data, size);
  vavodor::world::CheckedWorld world;
  vavodor::world::Diagnostics diagnostics;
  const bool ok = vavodor::world::CheckWorld(folder, world, diagnostics);
  if (ok == diagnostics.HasErrors())
    vavodor::fuzz::Fail("the check's result and its diagnostics disagree");
  for (const std::string& message : diagnostics.Messages()) {
    if (message.find("world.toml") == std::string::npos)
      vavodor::fuzz::Fail("a message that does not name the file: " + message);
  }
  return 0;
}
