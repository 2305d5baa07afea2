/*
 * Writes a block of RGBA pixels to disk as an RGB PNG through libpng, and picks an unused numbered
 * file name for such a picture. The writer checks its input before it creates the file, then
 * converts and writes one row at a time. Once the jump point is set, libpng errors come back
 * through it and end as a Status.
 */
#include "app/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vavodor {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

Status WriteRgbaPng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba,
                    int32_t width, int32_t height) {
  // The product is taken in size_t because width * height * 4 can exceed 32 bits. A 2 by 2 picture
  // needs 16 bytes, and a longer buffer is accepted with its tail ignored.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    return Status::Error(path.string() + ": no picture to write");
  }
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    return Status::Error(path.string() + ": cannot create the file: " + std::strerror(errno));
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return Status::Error(path.string() + ": out of memory");
  }
  std::vector<uint8_t> row(size_t(width) * 3);
  // A libpng error jumps back here with a non-zero result. The row buffer is made before this
  // point so that no jump skips its destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Status::Error(path.string() + ": cannot write the file");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = rgba.data() + size_t(y) * size_t(width) * 4;
    for (int32_t x = 0; x < width; ++x) {
      row[size_t(x) * 3] = src[x * 4];
      row[size_t(x) * 3 + 1] = src[x * 4 + 1];
      row[size_t(x) * 3 + 2] = src[x * 4 + 2];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Data still in the stdio buffer may fail to reach the disk, and the closer drops the result of
  // fclose, so the flush is what reports it.
  if (std::fflush(file.get()) != 0) {
    return Status::Error(path.string() + ": cannot write the file");
  }
  return Status::Ok();
}

std::string NextPictureName(const std::filesystem::path& folder) {
  std::error_code ec;
  for (int i = 1; i <= 9999; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "vavodor-%04d.png", i);
    if (!std::filesystem::exists(folder / name, ec)) {
      return name;
    }
  }
  return {};
}

}  // namespace vavodor
