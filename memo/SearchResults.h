#pragma once

#include "userdata/BmemoRow.h"
#include "userdata/SQLiteDatabase.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The memos the search page lists. A search keeps only which rows it found, in their order; each
// memo is read and decoded when it is first shown, so a keystroke that finds thousands of memos
// reads the few on screen. Memos an opener hands over are kept as given.
class SearchResults {
public:
    SearchResults() = default;
    explicit SearchResults(std::vector<BmemoRow> memos);

    // The started memos (country 0, types 0 and 1, dated now or earlier) whose title or content
    // holds the text, newest first (rows of the same time in the order of the table); every one of
    // them for an empty text. The text is taken literally; ASCII letters match either case.
    // Rows alike in every column are listed once.
    static SearchResults find(const std::string& text, std::int64_t now);

    std::size_t size() const { return m_memos.size(); }
    // The book could not be searched: nothing is here, and that says nothing of what it holds.
    bool failed() const { return m_failed; }
    bool empty() const { return m_memos.empty(); }
    // The memo at `index`, read on first use; null for a row deleted since the search.
    const BmemoRow* operator[](std::size_t index) const;
    // Every memo read again from the store, in the same order: an edited one as it is now, a
    // deleted one left out.
    SearchResults readAgain() const;

private:
    struct Found {
        std::int64_t rowid = 0;
        SQLiteDatabase::Value createtime; // as stored
    };
    std::vector<Found> m_found;
    mutable std::vector<std::optional<BmemoRow>> m_memos; // as handed, or those read so far
    mutable std::vector<bool> m_read;
    bool m_failed = false;
};
