#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the memo list's delete sheet takes away, without any view: the user's memos (the memo
// kinds of bmemo, not birthdays, anniversaries or festivals), every one of them or those that are
// over (a one-off memo whose time has passed, a series that has ended).
namespace MemoListDeletion {

enum class Which { Expired, All };

// The createtime texts of the memos chosen, as bmemo stores them.
std::vector<std::string> chosen(Which which, std::int64_t now);

// The confirmation, naming how many memos go; and what is said when there are none.
std::string title(Which which);
std::string question(Which which, std::size_t count);
std::string nothingToDelete(Which which);

} // namespace MemoListDeletion
