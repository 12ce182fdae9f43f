#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Forward.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

typedef struct _cairo_surface cairo_surface_t;

namespace qk {

// An immutable picture: pixels plus the scale that maps them to points. Copies share pixels.
// A default-made Image is null, as a failed load is.
class Image {
public:
    Image() = default;

    // A PNG or JPEG file; JPEGs are turned upright by their EXIF orientation. A name ending in
    // "@2x" or "@3x" before its extension sets the scale.
    static Image fromFile(const std::string& path);
    static Image fromData(std::string_view bytes, double scale = 1);
    // The same, saying why a picture could not be had. Pictures are refused before any pixel is
    // decoded when a side exceeds what a drawing surface holds or the whole exceeds kMaxPixels.
    struct DecodeError {
        std::string reason;
    };
    static constexpr int kMaxSide = 32767;
    static constexpr std::int64_t kMaxPixels = 40'000'000;
    static std::variant<Image, DecodeError> decode(std::string_view bytes, double scale = 1);
    // A picture of the application bundle by name, as the screens name them: "Default.png",
    // "pointJqImage" (tries "@2x.png", ".png", ".jpg"). Null when the bundle has none.
    static Image named(std::string_view name);
    // The same picture when this process has it decoded already, without touching its file; null
    // otherwise (named() then decodes it, on the worker pool where the main loop must not wait).
    static Image namedIfDecoded(std::string_view name);
    // Draws into a new transparent picture of `size` points at `scale`.
    static Image render(Size size, double scale, const std::function<void(GraphicsContext&)>& draw);
    // The same for a picture that replaces another (the screen's last frame): drawn over the
    // replaced one's pixels when nobody else holds them, else the replaced one is let go of after
    // drawing.
    static Image renderReplacing(
        Image replaced, Size size, double scale, const std::function<void(GraphicsContext&)>& draw);
    // Wraps an ARGB32 cairo image surface (takes a reference).
    static Image fromSurface(cairo_surface_t* surface, double scale);

    explicit operator bool() const { return m_surface != nullptr; }
    Size size() const; // points
    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return m_scale; }

    // This picture drawn to fill `size` points.
    Image scaled(Size size, double scale = 1) const;
    // A part of the picture, in points.
    Image cropped(const Rect& rect) const;

    std::string encodePNG() const;
    // quality from 0 to 1; transparent pixels come out black.
    std::string encodeJPEG(double quality) const;
    bool writePNG(const std::string& path) const;

    // The colour of one pixel (pixel coordinates), for tests and probes.
    Color pixel(int x, int y) const;

    cairo_surface_t* surface() const { return m_surface.get(); }

private:
    std::shared_ptr<cairo_surface_t> m_surface;
    double m_scale = 1;
};

} // namespace qk
