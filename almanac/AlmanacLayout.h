#pragma once

#include "platform/graphics/Geometry.h"

#include <array>

// Where the almanac page puts things, for the three layout classes. The numbers are those of the
// 4-inch phone; the 3.5-inch phone packs the blocks closer, and the 4.7- and 5.5-inch phones
// move each block down by (H − 568) / 5 plus a step of its own, centred items right by
// (W − 320) / 2 and widen full-width items by W − 320, with fonts one point larger. Frames of
// the blocks are in the content view (`writeView`), which sits below the status bar.
class AlmanacLayout {
public:
    enum class Device { ThreePointFiveInch, FourInch, Wide };

    AlmanacLayout(Device device, qk::Size screen);
    // The layout of the phone the program runs on.
    static AlmanacLayout current();

    Device device() const { return m_device; }
    double font(double size) const { return m_device == Device::Wide ? size + 1 : size; }

    qk::Rect writeView() const;

    // Heading.
    qk::Rect monthTitle() const;
    qk::Rect dayNumber() const;
    double dayNumberFont() const { return font(70); }
    qk::Rect lunarDate() const;
    qk::Rect weekday() const;
    qk::Rect ninesLabel() const;
    qk::Rect weekOfYear() const;
    qk::Rect starSign() const;
    qk::Rect pillarLine() const;
    qk::Rect pillarButton() const;

    // The frame of the almanac (in the page's view): rules, borders and corner ornaments.
    struct Frame {
        qk::Rect topLine, dowmLine, leftLine, leftLine2, rightLine, rightLine2;
        std::array<qk::Rect, 5> lines; // oneLine … fiveLine
        qk::Rect sevenLine;
        qk::Rect yiButton, jiButton;
        std::array<qk::Rect, 4> corners; // left top, right top, left down, right down
    };
    Frame frame() const;

    // Activities (suitable list first, avoided list placed after it).
    double activitiesTop() const;
    double activitiesWidth() const;
    // Below this line the avoided list follows the suitable one; above it it starts at its line.
    double activitiesThreshold() const;
    double avoidedLine() const;
    qk::Rect activitiesButton() const;

    // Clash line: clash, sha, age.
    std::array<qk::Rect, 3> clashLabels() const;
    // Officer row: god, officer, taboo label; `yangGong` moves the first two left.
    std::array<qk::Rect, 3> officerLabels(bool yangGong) const;
    qk::Rect officerButton() const;
    // Pengzu and mansion blocks, side by side.
    qk::Rect pengzuCaption() const;
    qk::Rect pengzuValue() const;
    qk::Rect pengzuButton() const;
    qk::Rect mansionCaption() const;
    qk::Rect mansionValue() const;
    qk::Rect mansionButton() const;
    // God rows: caption i, direction i.
    qk::Rect godCaption(int i, bool traditional) const;
    qk::Rect godDirection(int i, bool traditional) const;
    qk::Rect godButton(bool traditional) const;
    // The twelve double hours.
    qk::Rect hourCell(int i) const;
    qk::Rect hoursButton() const;

private:
    bool wide() const { return m_device == Device::Wide; }
    double dx() const { return (m_screen.width - 320) / 2; }
    double dy() const { return (m_screen.height - 568) / 5; }
    // A block's top: the 4-inch value, the 3.5-inch value, and the step added on wide phones.
    double top(double fourInch, double threePointFive, double wideStep) const;

    Device m_device;
    qk::Size m_screen;
};
