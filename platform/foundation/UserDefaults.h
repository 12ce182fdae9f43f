#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qk {

class FileWrites;

// A defaults domain kept as a property list in the sandbox: the standard set in
// Library/Preferences/<bundle identifier>.plist, a suite in its app-group container's
// Library/Preferences/<suite name>.plist. Changes are kept in memory and written once per batch:
// at the end of the main loop's current pass and at synchronize() the values are handed to the
// worker pool, which writes the file (an atomic replace with its fsync, which would hold the main
// loop for milliseconds); when the application goes to the background or ends (flushAll) and when
// the domain is forgotten, they are written before the call returns. Rewriting a large file at
// every change would make each change cost as much as the whole file.
class UserDefaults {
public:
    static UserDefaults& standard();
    // The suite of an app group ("group.…"); the same object for the same name.
    static UserDefaults& suite(const std::string& name);
    // Forgets every loaded domain and the preferred languages (tests, and the host after
    // changing the sandbox). References from standard() and suite() stay valid: each domain
    // finds its file again, under the current sandbox, when next used.
    static void resetAll();
    // Writes the pending changes of every domain, and waits for the writes the worker pool has in
    // hand, those of every FileWrites included. False when one could not be written.
    static bool flushAll();

    // Values are copies: changing a returned dictionary does not change the defaults.
    Plist objectForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const; // "" when absent
    std::int64_t integerForKey(const std::string& key) const; // 0 when absent
    bool boolForKey(const std::string& key) const;
    // When a change is written: with the batch at the end of the main loop's pass, or with the
    // next write of the file that another change or synchronize() asks for, and at the latest
    // when the application goes to the background or ends. A value a crash may lose without harm
    // (a note of what a cache holds) need not cost a write of the whole file at once.
    enum class Write { Soon, WithNext };
    void setObject(const std::string& key, Plist value, Write write = Write::Soon); // Null removes the key
    void removeObject(const std::string& key);
    // Hands pending changes to the worker pool to be written, or, when there are none, reads the
    // file again to see what another domain object or process stored (after the writes to it in
    // flight). False when the last write of the file failed.
    bool synchronize();

    // The preferred-languages list read as "AppleLanguages" when the domain holds no such key;
    // set by the host, ["zh-Hans"] until then.
    static void setPreferredLanguages(std::vector<std::string> languages);

    // A domain over a file of its own.
    explicit UserDefaults(std::string path);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
    enum class Kind { File, Standard, Suite };
    UserDefaults(Kind kind, std::string name);

    std::string path() const;
    void load() const;
    // Hands the values to the worker pool to be written; with Wait::Yes writes them before it
    // returns. False when the file could not be written (with Wait::No, when the last write failed).
    enum class Wait { No, Yes };
    bool save(Wait wait);
    bool flush(Wait wait);
    void changed(Write write);
    void forget();
    // What the file looked like when last read or written: another writer changes it.
    std::optional<std::pair<double, std::uint64_t>> fileStamp() const;

    Kind m_kind { Kind::File };
    std::string m_name; // the file's path, or the suite's name
    const std::uint64_t m_id; // tells this domain's writes from another's over the same file
    mutable std::mutex m_mutex;
    mutable std::string m_loadedPath; // where the values came from, and go back to
    mutable Plist m_values;
    mutable bool m_loaded { false };
    mutable std::optional<std::pair<double, std::uint64_t>> m_stamp;
    // The writes of the file the values came from, shared by every domain over that file.
    mutable std::shared_ptr<FileWrites> m_writes;
    // The values differ from the file's.
    bool m_dirty { false };
    // A change among them asked for a write at the end of the pass (Write::Soon).
    bool m_writeSoon { false };
};

} // namespace qk
