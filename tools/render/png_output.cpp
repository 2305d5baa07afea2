/*
 * Writes a picture of palette indices to a PNG through libpng, in the order the format needs:
 * header, palette, rows, end. The file is held by a smart pointer and libpng's structures are
 * freed by hand on each way out, including the jump libpng makes on an error. A failed write
 * returns an error but does not remove the file already created.
 */
#include "png_output.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace vavodor::render_tool {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

Status WritePalettePng(const std::string& path, const uint8_t* const* rows, int32_t width,
                       int32_t height, const uint8_t* palette) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (file == nullptr) {
    return Status::Error(path + ": cannot create the file");
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    // png may be null here too, which libpng accepts.
    png_destroy_write_struct(&png, nullptr);
    return Status::Error(path + ": out of memory");
  }
  // libpng reports write errors by jumping back here; nothing with a destructor lives between.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Status::Error(path + ": the PNG could not be written");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    // Entry 2, for example, takes bytes 6, 7 and 8 of the palette.
    colours[i].red = palette[3 * i];
    colours[i].green = palette[3 * i + 1];
    colours[i].blue = palette[3 * i + 2];
  }
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int32_t r = 0; r < height; ++r) {
    png_write_row(png, const_cast<png_bytep>(rows[r]));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Bytes may still sit in the stdio buffer, so a full disk may show only at this flush.
  if (std::fflush(file.get()) != 0) {
    return Status::Error(path + ": the PNG could not be written");
  }
  return Status::Ok();
}

}  // namespace vavodor::render_tool
