#pragma once

namespace qk {

struct Point;
struct Size;
struct Rect;
struct AffineTransform;
struct Color;
class Font;
class Image;
class GraphicsContext;

} // namespace qk
