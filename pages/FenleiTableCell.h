#pragma once

#include "platform/graphics/Text.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <string>

struct BmemoRow;

namespace qk {
class ImageView;
} // namespace qk

// What one memo row of the notes list and of the memo search shows, decided from the memo before
// anything is drawn.
struct FenleiRow {
    qk::DeclaredText title; // the title, else the content cut to its first three characters
    bool important = false; // the title in red
    std::string time; // "上午9:30 周一"
    std::string date; // "5月1日"
    bool repeatShown = false;
    bool pictureShown = false;
    std::string year; // the start's year, shown in gray only before the current year
    bool yearShown = false;

    // `now` in whole seconds; the year is compared with now's.
    static FenleiRow of(const BmemoRow& row, std::int64_t now);
};

// The memo row cell of the notes list and the memo search, its parts found by tag: 1 title,
// 2 time and weekday, 3 month and day, 5 repeat mark, 6 picture mark, 7 year, 9 the selection
// mark of delete mode; 4 and 8 stay hidden.
class FenleiTableCell : public qk::TableViewCell {
public:
    static constexpr const char* kIdentifier = "cellIdentifier2";

    // A row as wide as the screen.
    explicit FenleiTableCell(double screenWidth);

    void show(const FenleiRow& row);
    // Delete mode: the mark at the left edge, chosen or not; hidden outside delete mode.
    enum class Selection { Hidden, NotChosen, Chosen };
    void setSelection(Selection selection);
    Selection selection() const { return m_selection; }

    qk::View* part(int tag);

private:
    Selection m_selection = Selection::Hidden;
};
