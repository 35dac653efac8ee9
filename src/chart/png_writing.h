#pragma once

#include <cairo.h>

#include <string>

/// A chart's image written as a PNG file's bytes, with libpng.
namespace purlin {

/// Appends the PNG of `image`, a cairo image surface of 24-bit colour (CAIRO_FORMAT_RGB24), to
/// `png`: 8-bit RGB, a white background said, every row unfiltered and deflated at zlib's level
/// 3. A chart's flat colours and thin lines gain little from the filters, whose search is most
/// of the time a PNG takes, and the file comes out smaller. Returns how it went, in cairo's terms.
cairo_status_t write_png(cairo_surface_t* image, std::string& png);

}  // namespace purlin
