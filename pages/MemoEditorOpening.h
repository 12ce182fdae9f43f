#pragma once

#include "userdata/BmemoRow.h"

#include <memory>
#include <vector>

namespace qk {
class View;
class ViewController;
} // namespace qk

// Opens a memo in the editor of its kind, through the page registry: ordinary and important
// memos (and imported events) in the memo editor, birthdays, anniversaries, own festivals (and
// imported birthdays) in the birthday editor.
namespace MemoEditorOpening {

enum class Imported { Open, AsStored };

struct Editor {
    std::shared_ptr<qk::ViewController> page; // null when the editor is not built
    double slideDuration = 0.3;
};

// `table` is where the memo was read from. `imported` Open: the imported kinds (6 and 7) open the
// imported row by its title; AsStored: every row opens as a stored record, as the search and the
// notes list open theirs.
Editor make(qk::ViewController& opener, const BmemoRow& memo, BmemoRow::Table table, Imported imported);

// Adds the editor over `host`, off its right edge, and slides it into place. `shown` keeps the
// pages that lie over the host while they are there.
void slideIn(qk::View& host, const Editor& editor, std::vector<std::shared_ptr<qk::ViewController>>& shown);

} // namespace MemoEditorOpening
