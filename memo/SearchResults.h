#pragma once

#include "userdata/QKGlobalDatabase.h"
#include "userdata/SQLiteDatabase.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The rows the search page lists. A search keeps only which rows it found, in their order; each
// row is read when it is first shown, so a keystroke that finds thousands of memos reads the few
// on screen. Rows an opener hands over are kept as given.
class SearchResults {
public:
    SearchResults() = default;
    explicit SearchResults(QKGlobal::Rows rows);

    // The started memos (country 0, types 0 and 1, dated now or earlier) whose title or content
    // holds the text, newest first (rows of the same time in the order of the table); every one of
    // them for an empty text. The text is taken literally; ASCII letters match either case.
    // Rows alike in every column are listed once.
    static SearchResults find(const std::string& text, std::int64_t now, int fieldCount);

    std::size_t size() const { return m_found.empty() ? m_rows.size() : m_found.size(); }
    bool empty() const { return size() == 0; }
    // The row at `index` with `fieldCount` texts; read on first use. A row deleted since the
    // search reads as empty texts.
    const QKGlobal::Row& operator[](std::size_t index) const;

private:
    struct Found {
        std::int64_t rowid = 0;
        SQLiteDatabase::Value createtime; // as stored
    };
    std::vector<Found> m_found;
    int m_fieldCount = 0;
    mutable std::vector<QKGlobal::Row> m_rows; // every row as given, or those read so far
    mutable std::vector<bool> m_read;
};
