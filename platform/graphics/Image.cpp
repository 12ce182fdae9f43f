#include "platform/graphics/Image.h"

#include "platform/foundation/Sandbox.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <bit>
#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <mutex>
#include <optional>
#include <vector>

namespace qk {

namespace {

// Pictures drawn by render() come one after another at one size (the screen's frames, a page's
// views drawn again at its next visit). When nobody holds such a picture any more its pixels wait
// here for the next one of that size, instead of going back to the system and being asked for
// again: fresh memory costs a fault a page, several times what clearing kept pixels costs.
constexpr int kMinSparePixels = 256 * 256;
constexpr std::size_t kMaxSpareBytes = std::size_t(24) << 20;
std::size_t bytesOf(cairo_surface_t* surface)
{
    return std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(cairo_image_surface_get_height(surface));
}
struct Spares {
    std::mutex mutex;
    std::vector<cairo_surface_t*> surfaces; // the most recently let go last
    std::size_t bytes = 0;

    ~Spares()
    {
        for (cairo_surface_t* surface : surfaces)
            cairo_surface_destroy(surface);
        gone = true;
    }
    // Pictures let go of while the program ends, after this, are simply freed.
    static inline bool gone = false;
};
Spares s_spares;

// A picture drawn on a spare's pixels holds the spare under this key; the spare waits again when
// the picture goes.
const cairo_user_data_key_t kLentKey {};

void keepOrDestroy(cairo_surface_t* surface)
{
    bool keep = cairo_surface_get_reference_count(surface) == 1 && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS
        && !cairo_surface_get_user_data(surface, &kLentKey)
        && cairo_image_surface_get_width(surface) * cairo_image_surface_get_height(surface) >= kMinSparePixels;
    if (keep && !Spares::gone) {
        std::lock_guard lock(s_spares.mutex);
        if (bytesOf(surface) <= kMaxSpareBytes) {
            s_spares.surfaces.push_back(surface);
            s_spares.bytes += bytesOf(surface);
            while (s_spares.bytes > kMaxSpareBytes) {
                s_spares.bytes -= bytesOf(s_spares.surfaces.front());
                cairo_surface_destroy(s_spares.surfaces.front());
                s_spares.surfaces.erase(s_spares.surfaces.begin());
            }
            return;
        }
    }
    cairo_surface_destroy(surface);
}

// The spare that serves a picture of the size, taken out of the waiting ones: one of that very
// size, else the smallest whose pixels hold the picture and that the picture fills at least a
// quarter of. So the screen's spare frame serves a page's snapshot taken for a slide (a picture
// needed once in a while, which would otherwise cost fresh memory each time), while small
// pictures leave it alone.
cairo_surface_t* takeSpare(int width, int height)
{
    const std::size_t needed
        = std::size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) * std::size_t(height);
    std::lock_guard lock(s_spares.mutex);
    auto best = s_spares.surfaces.end();
    for (auto it = s_spares.surfaces.begin(); it != s_spares.surfaces.end(); ++it) {
        cairo_surface_t* surface = *it;
        if (cairo_image_surface_get_width(surface) == width && cairo_image_surface_get_height(surface) == height) {
            best = it;
            break;
        }
        const std::size_t bytes = bytesOf(surface);
        if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 && bytes >= needed && bytes <= 4 * needed
            && (best == s_spares.surfaces.end() || bytes < bytesOf(*best)))
            best = it;
    }
    if (best == s_spares.surfaces.end())
        return nullptr;
    cairo_surface_t* spare = *best;
    s_spares.bytes -= bytesOf(spare);
    s_spares.surfaces.erase(best);
    return spare;
}

// A picture of the size on a spare's pixels; it holds the spare until it goes.
cairo_surface_t* lentSurface(cairo_surface_t* spare, int width, int height)
{
    if (cairo_image_surface_get_width(spare) == width && cairo_image_surface_get_height(spare) == height)
        return spare;
    // A recording that drew the spare (a view's drawing of a picture) reads its pixels on each
    // replay until they change through cairo. The borrower writes them behind cairo's back, so the
    // recordings take their own copy of them first.
    cairo_surface_flush(spare);
    cairo_surface_t* lent = cairo_image_surface_create_for_data(cairo_image_surface_get_data(spare),
        CAIRO_FORMAT_ARGB32, width, height, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width));
    auto giveBack = [](void* held) {
        auto* lender = static_cast<cairo_surface_t*>(held);
        // The borrower wrote the pixels past the lender, which cairo still takes for what it last
        // left there: a picture it knows clear it does not clear again, so the next picture on
        // these pixels would start with the borrower's rows read at the lender's width.
        cairo_surface_mark_dirty(lender);
        keepOrDestroy(lender);
    };
    if (cairo_surface_set_user_data(lent, &kLentKey, spare, giveBack) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(lent);
        keepOrDestroy(spare);
        return nullptr;
    }
    return lent;
}

// The pixels of `replaced`, the picture the new one replaces, when nobody else holds them: the
// screen's frames are drawn over the last frame's own pixels, so a screen keeps one set of them
// rather than two. A snapshot taken between frames (a page about to slide) finds no spare frame
// the first time and takes fresh pixels, which then wait for the next snapshot.
cairo_surface_t* takeBack(std::shared_ptr<cairo_surface_t>& replaced, int width, int height)
{
    if (!replaced || replaced.use_count() != 1 || cairo_surface_get_reference_count(replaced.get()) != 1
        || cairo_image_surface_get_width(replaced.get()) != width
        || cairo_image_surface_get_height(replaced.get()) != height)
        return nullptr;
    cairo_surface_t* surface = cairo_surface_reference(replaced.get());
    replaced.reset();
    return surface;
}

// A transparent ARGB picture of the size: the replaced one's pixels cleared, a spare one cleared,
// or a new one.
cairo_surface_t* transparentSurface(int width, int height, std::shared_ptr<cairo_surface_t>& replaced)
{
    if (width * height >= kMinSparePixels && !Spares::gone) {
        cairo_surface_t* surface = takeBack(replaced, width, height);
        if (!surface)
            if (cairo_surface_t* spare = takeSpare(width, height))
                surface = lentSurface(spare, width, height);
        if (surface) {
            cairo_t* cr = cairo_create(surface);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            cairo_destroy(cr);
            return surface;
        }
    }
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// EXIF orientation 1-8; 1 when the data has none.
int exifOrientation(std::string_view bytes)
{
    ExifData* exif
        = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()));
    if (!exif)
        return 1;
    int orientation = 1;
    if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION))
        orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    exif_data_unref(exif);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

std::optional<std::string> sizeProblem(std::uint64_t width, std::uint64_t height)
{
    if (width == 0 || height == 0)
        return "no pixels";
    if (width > std::uint64_t(Image::kMaxSide) || height > std::uint64_t(Image::kMaxSide))
        return std::to_string(width) + "x" + std::to_string(height) + " is larger than a drawing surface holds";
    if (width * height > std::uint64_t(Image::kMaxPixels))
        return std::to_string(width) + "x" + std::to_string(height) + " has too many pixels";
    return std::nullopt;
}

cairo_surface_t* decodeJpeg(std::string_view bytes, std::string& problem)
{
    jpeg_decompress_struct info {};
    JpegError error {};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    std::vector<unsigned char> row;
    // volatile: set after setjmp, so without it an optimised build may see the old null after a
    // longjmp and leak the surface.
    cairo_surface_t* volatile surface = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface)
            cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (auto tooLarge = sizeProblem(info.image_width, info.image_height)) {
        problem = *tooLarge;
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // Straight into the picture's rows: cairo keeps an RGB24 pixel as a native-endian word, which on
    // a little-endian machine lies in memory as libjpeg-turbo's BGRA (whose A it sets opaque).
    constexpr bool kStraightRows = std::endian::native == std::endian::little;
    info.out_color_space = kStraightRows ? JCS_EXT_BGRA : JCS_RGB;
    jpeg_start_decompress(&info);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(info.output_width), int(info.output_height));
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !pixels) {
        problem = "no memory for the pixels";
        cairo_surface_destroy(surface);
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    int stride = cairo_image_surface_get_stride(surface);
    if (!kStraightRows)
        row.resize(std::size_t(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        unsigned y = info.output_scanline;
        unsigned char* target = pixels + std::size_t(y) * std::size_t(stride);
        unsigned char* rowPointer = kStraightRows ? target : row.data();
        jpeg_read_scanlines(&info, &rowPointer, 1);
        if (kStraightRows)
            continue;
        auto* out = reinterpret_cast<std::uint32_t*>(target);
        for (unsigned x = 0; x < info.output_width; ++x)
            out[x] = 0xff000000u | (std::uint32_t(row[x * 3]) << 16) | (std::uint32_t(row[x * 3 + 1]) << 8)
                | row[x * 3 + 2];
    }
    cairo_surface_mark_dirty(surface);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return surface;
}

// Applies an EXIF orientation so that the picture stands upright.
cairo_surface_t* orient(cairo_surface_t* source, int orientation)
{
    if (orientation == 1)
        return source;
    int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    bool swaps = orientation >= 5;
    int outW = swaps ? h : w, outH = swaps ? w : h;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, outW, outH);
    cairo_t* cr = cairo_create(out);
    // Matrices map the stored picture onto the upright one (orientation values as EXIF defines them).
    cairo_matrix_t m;
    switch (orientation) {
    case 2:
        cairo_matrix_init(&m, -1, 0, 0, 1, w, 0);
        break;
    case 3:
        cairo_matrix_init(&m, -1, 0, 0, -1, w, h);
        break;
    case 4:
        cairo_matrix_init(&m, 1, 0, 0, -1, 0, h);
        break;
    case 5:
        cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0);
        break;
    case 6:
        cairo_matrix_init(&m, 0, 1, -1, 0, h, 0);
        break;
    case 7:
        cairo_matrix_init(&m, 0, -1, -1, 0, h, w);
        break;
    default:
        cairo_matrix_init(&m, 0, -1, 1, 0, 0, w);
        break; // 8
    }
    cairo_transform(cr, &m);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    return out;
}

struct ReadCursor {
    std::string_view bytes;
    std::size_t offset = 0;
};

cairo_status_t readFromMemory(void* closure, unsigned char* data, unsigned int length)
{
    auto* cursor = static_cast<ReadCursor*>(closure);
    if (cursor->offset + length > cursor->bytes.size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cursor->bytes.data() + cursor->offset, length);
    cursor->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

double scaleFromName(std::string_view path)
{
    auto slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.find("@3x.") != std::string_view::npos)
        return 3;
    if (name.find("@2x.") != std::string_view::npos)
        return 2;
    return 1;
}

} // namespace

Image Image::fromSurface(cairo_surface_t* surface, double scale)
{
    Image image;
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return image;
    cairo_surface_reference(surface);
    image.m_surface = std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
    image.m_scale = scale;
    return image;
}

std::variant<Image, Image::DecodeError> Image::decode(std::string_view bytes, double scale)
{
    cairo_surface_t* surface = nullptr;
    std::string problem = "not a PNG or JPEG picture";
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        // The header's size is checked before the library allocates the whole picture.
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR")
            return DecodeError { "a PNG without its header" };
        auto number = [&](std::size_t at) {
            return std::uint64_t(std::uint8_t(bytes[at])) << 24 | std::uint64_t(std::uint8_t(bytes[at + 1])) << 16
                | std::uint64_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint64_t(std::uint8_t(bytes[at + 3]));
        };
        if (auto tooLarge = sizeProblem(number(16), number(20)))
            return DecodeError { *tooLarge };
        ReadCursor cursor { bytes };
        surface = cairo_image_surface_create_from_png_stream(readFromMemory, &cursor);
        problem = "a damaged PNG";
    } else if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xff\xd8\xff", 3) == 0) {
        problem = "a damaged JPEG";
        surface = decodeJpeg(bytes, problem);
        if (surface)
            surface = orient(surface, exifOrientation(bytes));
    }
    if (!surface)
        return DecodeError { problem };
    Image image = fromSurface(surface, scale);
    cairo_surface_destroy(surface);
    if (!image)
        return DecodeError { problem };
    return image;
}

Image Image::fromData(std::string_view bytes, double scale)
{
    auto decoded = decode(bytes, scale);
    if (auto* image = std::get_if<Image>(&decoded))
        return *image;
    return {};
}

Image Image::fromFile(const std::string& path)
{
    // No file larger than the largest picture's pixels holds a picture this decodes.
    auto bytes = files::read(path, std::uint64_t(kMaxPixels) * 4);
    if (!bytes)
        return {};
    return fromData(*bytes, scaleFromName(path));
}

Image Image::render(Size size, double scale, const std::function<void(GraphicsContext&)>& draw)
{
    return renderReplacing(Image(), size, scale, draw);
}

Image Image::renderReplacing(Image replaced, Size size, double scale, const std::function<void(GraphicsContext&)>& draw)
{
    int w = std::max(1, int(std::ceil(size.width * scale - 1e-6)));
    int h = std::max(1, int(std::ceil(size.height * scale - 1e-6)));
    cairo_surface_t* surface = transparentSurface(w, h, replaced.m_surface);
    {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        GraphicsContext context(cr);
        cairo_destroy(cr);
        if (draw)
            draw(context);
    }
    cairo_surface_flush(surface);
    Image image;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return image;
    }
    image.m_surface = std::shared_ptr<cairo_surface_t>(surface, keepOrDestroy);
    image.m_scale = scale;
    return image;
}

Size Image::size() const
{
    return m_surface ? Size { pixelWidth() / m_scale, pixelHeight() / m_scale } : Size {};
}
int Image::pixelWidth() const
{
    return m_surface ? cairo_image_surface_get_width(m_surface.get()) : 0;
}
int Image::pixelHeight() const
{
    return m_surface ? cairo_image_surface_get_height(m_surface.get()) : 0;
}

Image Image::scaled(Size size, double scale) const
{
    if (!m_surface)
        return {};
    Image self = *this;
    return render(size, scale, [&](GraphicsContext& context) { context.drawImage(self, Rect { { 0, 0 }, size }); });
}

Image Image::cropped(const Rect& rect) const
{
    if (!m_surface || rect.isEmpty())
        return {};
    Image self = *this;
    return render(rect.size, m_scale, [&](GraphicsContext& context) {
        context.drawImage(self, Rect { { -rect.x(), -rect.y() }, size() });
    });
}

std::string Image::encodePNG() const
{
    std::string bytes;
    if (m_surface)
        cairo_surface_write_to_png_stream(m_surface.get(), appendToString, &bytes);
    return bytes;
}

std::string Image::encodeJPEG(double quality) const
{
    if (!m_surface)
        return {};
    cairo_surface_flush(m_surface.get());
    int w = pixelWidth(), h = pixelHeight();
    const unsigned char* pixels = cairo_image_surface_get_data(m_surface.get());
    int stride = cairo_image_surface_get_stride(m_surface.get());
    bool hasAlpha = cairo_image_surface_get_format(m_surface.get()) == CAIRO_FORMAT_ARGB32;

    jpeg_compress_struct info {};
    JpegError error {};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    std::vector<unsigned char> row(std::size_t(w) * 3);
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = unsigned(w);
    info.image_height = unsigned(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* in
            = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(info.next_scanline) * std::size_t(stride));
        for (int x = 0; x < w; ++x) {
            // Premultiplied channels are the colour over black, which is what a picture without
            // alpha keeps.
            std::uint32_t p = hasAlpha ? in[x] : (in[x] | 0xff000000u);
            row[std::size_t(x) * 3] = (p >> 16) & 0xff;
            row[std::size_t(x) * 3 + 1] = (p >> 8) & 0xff;
            row[std::size_t(x) * 3 + 2] = p & 0xff;
        }
        unsigned char* rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), length);
    std::free(buffer);
    return bytes;
}

bool Image::writePNG(const std::string& path) const
{
    return m_surface && cairo_surface_write_to_png(m_surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Color Image::pixel(int x, int y) const
{
    if (!m_surface || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight())
        return Color::clear();
    cairo_surface_flush(m_surface.get());
    const unsigned char* pixels = cairo_image_surface_get_data(m_surface.get());
    int stride = cairo_image_surface_get_stride(m_surface.get());
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y) * std::size_t(stride))[x];
    if (cairo_image_surface_get_format(m_surface.get()) != CAIRO_FORMAT_ARGB32)
        p |= 0xff000000u;
    double alpha = ((p >> 24) & 0xff) / 255.0;
    if (alpha == 0)
        return Color::clear();
    auto channel = [&](int shift) { return std::min(1.0, ((p >> shift) & 0xff) / 255.0 / alpha); };
    return { channel(16), channel(8), channel(0), alpha };
}

} // namespace qk
