#pragma once

typedef struct _cairo_surface cairo_surface_t;

namespace qk {

// What was drawn into a recording of drawing operations, for painting the recording again from
// kept pixels. Texts, upright boxes and pictures landing pixel for pixel come out the same
// wherever on the pixel grid they are rasterised; a resampled picture, a stroke or a curve does
// not (its samples and edges round by where they start), so a recording holding one is replayed.
namespace RecordedPictures {

// Notes a picture drawn into `recording` at `unitsPerPixelX` × `unitsPerPixelY` recording units
// per picture pixel; `turned` when it was drawn turned or skewed.
void note(cairo_surface_t* recording, double unitsPerPixelX, double unitsPerPixelY, bool turned);

// True when `recording` holds no shape but upright boxes and every picture drawn into it lands
// pixel for pixel on a surface of `pixelsPerUnitX` × `pixelsPerUnitY` pixels per recording unit.
bool landPixelForPixel(cairo_surface_t* recording, double pixelsPerUnitX, double pixelsPerUnitY);

} // namespace RecordedPictures

} // namespace qk
