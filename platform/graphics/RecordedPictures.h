#pragma once

typedef struct _cairo_surface cairo_surface_t;

namespace qk {

// Pictures drawn into a recording of drawing operations, for painting the recording again from
// kept pixels. A picture drawn at another size than its own is resampled, and how its samples
// round depends on where on the pixel grid the resampling starts, so only a recording whose
// pictures all land pixel for pixel gives the same pixels wherever it is rasterised.
namespace RecordedPictures {

// Notes a picture drawn into `recording` at `unitsPerPixelX` × `unitsPerPixelY` recording units
// per picture pixel; `turned` when it was drawn turned or skewed.
void note(cairo_surface_t* recording, double unitsPerPixelX, double unitsPerPixelY, bool turned);

// True when every picture drawn into `recording` lands pixel for pixel on a surface that has
// `pixelsPerUnitX` × `pixelsPerUnitY` pixels per recording unit (true when it drew none).
bool landPixelForPixel(cairo_surface_t* recording, double pixelsPerUnitX, double pixelsPerUnitY);

} // namespace RecordedPictures

} // namespace qk
