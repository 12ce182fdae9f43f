#pragma once

// The screen geometry of the double-hour pages, carried from the almanac page that opens them to
// the pager that lays itself out by it. Zero until the first opening.
class SVGloble {
public:
    static SVGloble& shareInstance();

    float globleWidth() const { return m_globleWidth; }
    void setGlobleWidth(float width) { m_globleWidth = width; }
    // What the pager may fill: the screen less the status bar.
    float globleHeight() const { return m_globleHeight; }
    void setGlobleHeight(float height) { m_globleHeight = height; }
    float globleAllHeight() const { return m_globleAllHeight; }
    void setGlobleAllHeight(float height) { m_globleAllHeight = height; }

private:
    SVGloble() = default;

    float m_globleWidth = 0;
    float m_globleHeight = 0;
    float m_globleAllHeight = 0;
};
