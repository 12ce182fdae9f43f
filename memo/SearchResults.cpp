#include "memo/SearchResults.h"

#include "userdata/BmemoRow.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseFile.h"
#include "userdata/SQLiteDatabase.h"

#include <sqlite3.h>

#include <iterator>

namespace {

// Rows alike in every column can only be rows without a createtime (the key holds every other
// value once): of those, each group of alike rows is listed once, under its first rowid.
std::string onceEach()
{
    return "(createtime is not null or rowid in (select min(rowid) from bmemo where createtime is null group by "
        + BmemoColumn::list() + "))";
}

SQLiteDatabase::Value storedValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return nullptr;
    case SQLITE_INTEGER:
        return std::int64_t(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    default: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return std::string(text ? text : "", std::size_t(sqlite3_column_bytes(statement, column)));
    }
    }
}

} // namespace

SearchResults::SearchResults(std::vector<BmemoRow> memos)
{
    m_memos.assign(std::make_move_iterator(memos.begin()), std::make_move_iterator(memos.end()));
    m_read.assign(m_memos.size(), true);
}

SearchResults SearchResults::find(const std::string& text, std::int64_t now)
{
    // The text is bound, so a quote in it is searched for like any other character, and escaped,
    // so that "%" and "_" find only themselves.
    static const std::string sql = "select rowid, createtime from bmemo where country=0 and memo_type<2 and "
                                   "time/1000 <=?1 and (title like ?2 escape '\\' or content like ?2 escape '\\') and "
        + onceEach() + " order by time desc, rowid";
    SearchResults results;
    auto read
        = QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
              .withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& database) {
                  return database.eachRow(
                      sql, { now, SQLiteDatabase::containsPattern(text) }, [&](sqlite3_stmt* statement) {
                          results.m_found.push_back({ sqlite3_column_int64(statement, 0), storedValue(statement, 1) });
                      });
              });
    if (!read) {
        results.m_found.clear();
        results.m_failed = true;
    }
    results.m_memos.resize(results.m_found.size());
    results.m_read.resize(results.m_found.size());
    return results;
}

const BmemoRow* SearchResults::operator[](std::size_t index) const
{
    if (index >= m_memos.size())
        return nullptr;
    if (!m_read[index]) {
        const Found& found = m_found[index];
        // The createtime too: a rowid freed by a deletion and taken by another memo is not that row.
        auto rows = BmemoStore::findWhere("rowid=?1 and createtime is ?2", { found.rowid, found.createtime });
        if (!rows.empty())
            m_memos[index] = std::move(rows.front());
        m_read[index] = true;
    }
    return m_memos[index] ? &*m_memos[index] : nullptr;
}

SearchResults SearchResults::readAgain() const
{
    std::vector<BmemoRow> memos;
    for (std::size_t i = 0; i < size(); ++i) {
        if (const BmemoRow* memo = (*this)[i]) {
            if (auto stored = BmemoStore::find(memo->createSecond))
                memos.push_back(std::move(*stored));
        }
    }
    return SearchResults(std::move(memos));
}
