#pragma once

#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalDatabase.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What every kept index of the user database shares: each is read from one table, so that a
// commit of this process that wrote none of that table's rows (the history of today, the caches)
// leaves it current instead of making the next look-up read the whole table again.
class KeptRowsOfTable {
public:
    // Follows the commit this process has just made with `statements` (their texts, as run): the
    // indexes whose table none of them names stay current, when that commit is the only one since
    // they were read. Where the schema has triggers, which may write any table, none is followed.
    static void followCommitOf(std::span<const std::string_view> statements, bool schemaHasTriggers);

    KeptRowsOfTable(const KeptRowsOfTable&) = delete;
    KeptRowsOfTable& operator=(const KeptRowsOfTable&) = delete;

protected:
    explicit KeptRowsOfTable(std::string table);
    ~KeptRowsOfTable();
    // Keeps the rows as current across one commit that left their table alone.
    virtual void followUnrelatedCommit() = 0;

private:
    // Whether the text names the table anywhere, in any case (also inside a longer name, which only
    // follows fewer commits than it could).
    bool namedIn(std::string_view statement) const;

    const std::string m_table; // lower case
};

// Rows of the user database read into memory once and kept, so that the pages asking them day by
// day need no query. Kept until they may have changed: a commit by any connection or process, a
// file replaced on disk, another key (the choice the rows were read for) or the festival signal
// (QKGlobal::FestivalRowsChanged) each make the next look-up read them again; a commit of this
// process that wrote no row of their table does not (KeptRowsOfTable).
template <typename Index> class KeptRows final : public KeptRowsOfTable {
public:
    // The rows are read from `table` alone.
    explicit KeptRows(std::string table)
        : KeptRowsOfTable(std::move(table))
    {
    }

    using Load = std::function<qk::Result<std::shared_ptr<const Index>>(SQLiteDatabase&)>;

    // The rows read for `key`; null when the file is missing or cannot be read (tried again at
    // the next look-up). While another thread reads the same rows (the launch reads them on the
    // worker pool) the caller waits for its read instead of reading them twice.
    std::shared_ptr<const Index> current(const std::string& key, const Load& load)
    {
        DatabaseFile& file = QKGlobal::DatabaseFileOf(QKGlobal::Database::User);
        Stamp stamp;
        {
            std::unique_lock guard(m_lock);
            for (;;) {
                // The stamp is taken before the rows are read: a commit in between makes the next
                // look-up read them once more, never keeps rows older than their stamp.
                auto version = file.version();
                if (!version)
                    return nullptr;
                stamp = { file.path(), key, QKGlobal::FestivalRowsGeneration(), *version };
                if (m_index && stamp == m_stamp)
                    return m_index;
                if (!m_reading || !(*m_reading == stamp))
                    break;
                m_read.wait(guard);
            }
            m_reading = std::make_unique<Stamp>(stamp);
        }
        auto loaded = file.withConnection<std::shared_ptr<const Index>>(SQLiteDatabase::Access::ReadWrite, load);
        std::lock_guard guard(m_lock);
        if (m_reading && *m_reading == stamp)
            m_reading.reset();
        m_read.notify_all();
        if (!loaded)
            return nullptr;
        m_index = loaded.value();
        m_stamp = stamp;
        return m_index;
    }

    // Follows one commit this process has just made itself: when the kept rows were those of the
    // file as it stood right before it (the change counter one behind, the same file, key and
    // festival signal), `change` makes the rows after it from them and they are kept under the
    // file's new stamp, so the next look-up reads nothing. Any other commit in between, or a
    // `change` that gives null, drops them instead. True when they were brought up to date.
    // `change` may hand back the rows it was given, when the commit left them as they were.
    using Change = std::function<std::shared_ptr<const Index>(const std::shared_ptr<const Index>&)>;
    bool follow(const std::string& key, const Change& change)
    {
        DatabaseFile& file = QKGlobal::DatabaseFileOf(QKGlobal::Database::User);
        auto version = file.version();
        std::shared_ptr<const Index> before;
        Stamp stamp;
        {
            std::lock_guard guard(m_lock);
            if (!version || !m_index)
                return false;
            stamp = { file.path(), key, QKGlobal::FestivalRowsGeneration(), *version };
            const auto& kept = m_stamp.version;
            bool oneCommitOn = m_stamp.path == stamp.path && m_stamp.key == key
                && m_stamp.generation == stamp.generation && kept.device == version->device
                && kept.inode == version->inode && kept.changeCounter + 1 == version->changeCounter;
            if (!oneCommitOn) {
                m_index.reset();
                return false;
            }
            before = m_index;
        }
        // Outside the lock: the change may read the database.
        auto after = change(before);
        std::lock_guard guard(m_lock);
        if (m_index != before)
            return false; // read again meanwhile
        if (!after) {
            m_index.reset();
            return false;
        }
        m_index = std::move(after);
        m_stamp = stamp;
        return true;
    }

    // The same for the rows kept under whichever key they were read for.
    bool follow(const Change& change)
    {
        std::string key;
        {
            std::lock_guard guard(m_lock);
            if (!m_index)
                return false;
            key = m_stamp.key;
        }
        return follow(key, change);
    }

    // The key the rows last read were read for, also once they were dropped since; empty before a
    // first read and after forget().
    std::optional<std::string> key()
    {
        std::lock_guard guard(m_lock);
        if (m_stamp.path.empty())
            return std::nullopt;
        return m_stamp.key;
    }

    // True while nothing is kept: nothing read yet, or what was read dropped since.
    bool empty()
    {
        std::lock_guard guard(m_lock);
        return !m_index;
    }

    // Drops what is kept; the next look-up reads the rows again.
    void forget()
    {
        std::lock_guard guard(m_lock);
        m_index.reset();
        m_stamp = {};
    }

private:
    void followUnrelatedCommit() override
    {
        DatabaseFile& file = QKGlobal::DatabaseFileOf(QKGlobal::Database::User);
        auto version = file.version();
        std::lock_guard guard(m_lock);
        if (!version || !m_index || m_stamp.path != file.path()
            || m_stamp.generation != QKGlobal::FestivalRowsGeneration())
            return;
        const auto& kept = m_stamp.version;
        if (kept.device == version->device && kept.inode == version->inode
            && kept.changeCounter + 1 == version->changeCounter)
            m_stamp.version = *version;
    }

    struct Stamp {
        std::string path;
        std::string key;
        std::uint64_t generation = 0;
        DatabaseFile::Version version;
        bool operator==(const Stamp&) const = default;
    };

    std::mutex m_lock;
    std::shared_ptr<const Index> m_index;
    Stamp m_stamp;
    // The read under way on some thread, and the signal of its end.
    std::unique_ptr<Stamp> m_reading;
    std::condition_variable m_read;
};
