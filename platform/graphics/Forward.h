#pragma once

// The graphics layer's types, for headers that only point or refer to them.
namespace qk {

struct AffineTransform;
struct Color;
struct Point;
struct Rect;
struct Size;
class Font;
class GraphicsContext;
class Image;
class LineLayout;
class ParagraphsLayout;
class TextLayout;

} // namespace qk
