/*
 * Draws an image with cairo, has write_png append it to a string as PNG, then lets cairo's own
 * decoder read those bytes back and compares the pixels. The decoder pulls its input through a
 * callback whose cursor also shows where the PNG ended. The remaining tests pass images that must
 * be refused and check the returned status and that the string is unchanged.
 */
#include "chart/png_writing.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace purlin {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Borrows the string, which must outlive the read; `at` is the next unread byte and must never
// pass the end.
struct PngReading {
  const std::string* bytes;
  std::size_t at = 0;
};

cairo_status_t read_from(void* closure, unsigned char* data, unsigned int length) {
  auto* reading = static_cast<PngReading*>(closure);
  // As `at` stays within the size, the unsigned subtraction can't wrap. A short read fails whole
  // and leaves the cursor alone.
  if (reading->bytes->size() - reading->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reading->bytes->data() + reading->at, length);
  reading->at += length;
  return CAIRO_STATUS_SUCCESS;
}

/// The colour of each pixel of `surface`, without the unused byte of its 32 bits.
std::string colours_of(cairo_surface_t* surface) {
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::string colours;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel;
      // Rows are stepped by stride, in bytes, since a row may carry padding after its last pixel.
      std::memcpy(&pixel, data + y * stride + 4 * x, 4);
      const std::uint32_t rgb = pixel & 0xFFFFFF;
      colours.append(reinterpret_cast<const char*>(&rgb), 3);
    }
  return colours;
}

TEST(PngWriting, ThePixelsReadBackAsTheyWereDrawn) {
  // Every value of each channel, anti-aliased edges and a width whose rows are not a multiple
  // of anything: each pixel must come back as it was.
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 257, 97), cairo_surface_destroy);
  std::uint32_t* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image.get()));
  // From bytes to 32-bit pixels, to index `pixels`.
  const int stride = cairo_image_surface_get_stride(image.get()) / 4;
  // At x 256, y 1: red 0, green 263 % 256 = 7, blue 3.
  for (int y = 0; y < 97; ++y)
    for (int x = 0; x < 257; ++x)
      pixels[y * stride + x] = static_cast<std::uint32_t>((x % 256) << 16 | ((x + y * 7) % 256) << 8 | (y * 3 % 256));
  // Tells cairo the memory was changed behind its back, before it draws on it.
  cairo_surface_mark_dirty(image.get());
  cairo_t* cr = cairo_create(image.get());
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.9);
  // 6.3 is just over 2 pi, so the circle closes.
  cairo_arc(cr, 120, 50, 33.3, 0, 6.3);
  cairo_fill(cr);
  cairo_destroy(cr);

  std::string png = "kept";  // the PNG is appended
  ASSERT_EQ(write_png(image.get(), png), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(png.substr(0, 4), "kept");
  PngReading reading{&png, 4};
  Surface back(cairo_image_surface_create_from_png_stream(read_from, &reading), cairo_surface_destroy);
  ASSERT_EQ(cairo_surface_status(back.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(reading.at, png.size());  // nothing after the PNG's end
  EXPECT_EQ(cairo_image_surface_get_format(back.get()), CAIRO_FORMAT_RGB24);  // no alpha written
  EXPECT_EQ(cairo_image_surface_get_width(back.get()), 257);
  EXPECT_EQ(cairo_image_surface_get_height(back.get()), 97);
  // Compared inside EXPECT_TRUE, so a failure doesn't print 257 x 97 x 3 = 74787 raw bytes.
  EXPECT_TRUE(colours_of(back.get()) == colours_of(image.get()));
}

TEST(PngWriting, AnImageOfAnotherFormatIsRefused) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4), cairo_surface_destroy);
  std::string png;
  EXPECT_EQ(write_png(image.get(), png), CAIRO_STATUS_INVALID_FORMAT);
  EXPECT_TRUE(png.empty());
}

TEST(PngWriting, AnImageThatIsNoPngLeavesTheBytesAsTheyWere) {
  const struct {
    const char* what;
    int width, height;
    cairo_status_t status;
  } cases[] = {
      {"an image too large to be made", 40000, 40000, CAIRO_STATUS_INVALID_SIZE},  // cairo's bound: 32767
      {"an image of no pixels", 0, 0, CAIRO_STATUS_WRITE_ERROR},                   // PNG has no empty image
      {"an image of no rows", 5, 0, CAIRO_STATUS_WRITE_ERROR},
  };
  for (const auto& c : cases) {
    // For a size it refuses, cairo returns a surface in an error state, not null, so write_png
    // still gets a valid pointer.
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, c.width, c.height), cairo_surface_destroy);
    std::string png = "kept";
    EXPECT_EQ(write_png(image.get(), png), c.status) << c.what;
    EXPECT_EQ(png, "kept") << c.what;
  }
}

}  // namespace
}  // namespace purlin
