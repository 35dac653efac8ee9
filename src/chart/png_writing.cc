/*
 * Turns a cairo image surface into the bytes of a PNG file in memory. write_png checks the
 * surface, owns the buffers and libpng's structures, and hands the pixels to write_rows, which may
 * be left by a longjmp. The file gathers in a local string and reaches the caller's only when
 * complete.
 */
#include "chart/png_writing.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace purlin {
namespace {

constexpr int zlib_level = 3;

// libpng calls this for each piece of output; the pointer is the string given to png_set_write_fn.
void append_bytes(png_structp writer, png_bytep data, std::size_t length) {
  static_cast<std::string*>(png_get_io_ptr(writer))->append(reinterpret_cast<const char*>(data), length);
}

// Without a flush function libpng would use its default, which takes the pointer for a FILE.
void no_flush(png_structp) {}

/// libpng's failures return here by longjmp; its warnings are not for the user.
void fail(png_structp writer, png_const_charp) { png_longjmp(writer, 1); }
void ignore(png_structp, png_const_charp) {}

/// The rows of `pixels` (cairo's native 32-bit xRGB, `stride` bytes to a row) as 8-bit RGB,
/// `width` by `height`, through `writer`. Only plain data lives here: libpng's failures leave by
/// longjmp. False when libpng failed.
bool write_rows(png_structp writer, png_infop info, const unsigned char* pixels, int stride, int width,
                int height, png_bytep row) {
  // Must come before the libpng calls below, since fail jumps back to here.
  if (setjmp(png_jmpbuf(writer)) != 0) return false;
  png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_16 white{};
  white.red = white.green = white.blue = white.gray = 0xFF;
  png_set_bKGD(writer, info, &white);
  png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(writer, zlib_level);
  png_write_info(writer, info);
  for (int y = 0; y < height; ++y) {
    const unsigned char* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel;
      // Read as a native integer, the shifts hold on either byte order: 0x00FF8000 gives FF, 80,
      // 00.
      std::memcpy(&pixel, source + 4 * x, 4);
      row[3 * x] = static_cast<png_byte>(pixel >> 16);
      row[3 * x + 1] = static_cast<png_byte>(pixel >> 8);
      row[3 * x + 2] = static_cast<png_byte>(pixel);
    }
    png_write_row(writer, row);
  }
  png_write_end(writer, info);
  return true;
}

}  // namespace

cairo_status_t write_png(cairo_surface_t* image, std::string& png) {
  // Finishes pending drawing before the pixels are read directly.
  cairo_surface_flush(image);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return cairo_surface_status(image);
  if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24) return CAIRO_STATUS_INVALID_FORMAT;
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  // Kept in this function so that no longjmp skips its destructor.
  std::vector<png_byte> row(3 * static_cast<std::size_t>(width));
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
  if (writer == nullptr) return CAIRO_STATUS_NO_MEMORY;
  png_infop info = png_create_info_struct(writer);
  bool written = false;
  if (info != nullptr) {
    std::string bytes;
    png_set_write_fn(writer, &bytes, append_bytes, no_flush);
    written = write_rows(writer, info, cairo_image_surface_get_data(image),
                         cairo_image_surface_get_stride(image), width, height, row.data());
    if (written) png.append(bytes);
  }
  // Reached on success and failure alike, so the structures are freed either way.
  png_destroy_write_struct(&writer, info != nullptr ? &info : nullptr);
  return written ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace purlin
