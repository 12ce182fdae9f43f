#pragma once

#include "engine/DatabaseFile.h"
#include "engine/QKGlobalDatabase.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

// Rows of the user database read into memory once and kept, so that the pages asking them day by
// day need no query. Kept until they may have changed: a commit by any connection or process, a
// file replaced on disk, another key (the choice the rows were read for) or the festival signal
// (QKGlobal::FestivalRowsChanged) each make the next look-up read them again.
template <typename Index> class KeptRows {
public:
    using Load = std::function<qk::Result<std::shared_ptr<const Index>>(SQLiteDatabase&)>;

    // The rows read for `key`; null when the file is missing or cannot be read (tried again at
    // the next look-up).
    std::shared_ptr<const Index> current(const std::string& key, const Load& load)
    {
        DatabaseFile& file = QKGlobal::DatabaseFileOf(QKGlobal::Database::User);
        Stamp stamp;
        {
            std::lock_guard guard(m_lock);
            // The stamp is taken before the rows are read: a commit in between makes the next
            // look-up read them once more, never keeps rows older than their stamp.
            auto version = file.version();
            if (!version)
                return nullptr;
            stamp = { file.path(), key, QKGlobal::FestivalRowsGeneration(), *version };
            if (m_index && stamp == m_stamp)
                return m_index;
        }
        auto loaded = file.withConnection<std::shared_ptr<const Index>>(SQLiteDatabase::Access::ReadWrite, load);
        if (!loaded)
            return nullptr;
        std::lock_guard guard(m_lock);
        m_index = loaded.value();
        m_stamp = stamp;
        return m_index;
    }

    // Drops what is kept; the next look-up reads the rows again.
    void forget()
    {
        std::lock_guard guard(m_lock);
        m_index.reset();
        m_stamp = {};
    }

private:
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
};
