#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/FileWrites.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

#include <atomic>
#include <map>
#include <set>

namespace qk {

namespace {

std::mutex s_registryMutex;
std::map<std::string, std::unique_ptr<UserDefaults>>& registry()
{
    static std::map<std::string, std::unique_ptr<UserDefaults>> domains;
    return domains;
}

// Every live domain, the registry's and those over a file of their own, for flushAll(). Never
// destroyed: the registry's domains flush and leave it while static objects go at exit, in an
// order no translation unit controls.
std::mutex& liveMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::set<UserDefaults*>& liveDomains()
{
    static auto* domains = new std::set<UserDefaults*>;
    return *domains;
}

std::mutex s_languagesMutex;
std::vector<std::string> defaultLanguages()
{
    return { "zh-Hans" };
}
std::vector<std::string>& preferredLanguages()
{
    static std::vector<std::string> languages = defaultLanguages();
    return languages;
}

std::atomic<std::uint64_t> s_nextDomain { 1 };

constexpr const char* languagesKey = "AppleLanguages";
// Registry key of the standard domain; suite names start with a letter, never with a blank.
constexpr const char* standardKey = " standard";

} // namespace

UserDefaults::UserDefaults(std::string path)
    : UserDefaults(Kind::File, std::move(path))
{
}

UserDefaults::UserDefaults(Kind kind, std::string name)
    : m_kind(kind)
    , m_name(std::move(name))
    , m_id(s_nextDomain++)
{
    std::lock_guard lock(liveMutex());
    liveDomains().insert(this);
}

UserDefaults::~UserDefaults()
{
    {
        std::lock_guard lock(liveMutex());
        liveDomains().erase(this);
    }
    flush(Wait::Yes);
}

bool UserDefaults::flushAll()
{
    std::lock_guard lock(liveMutex());
    bool ok = true;
    for (UserDefaults* domain : liveDomains())
        ok = domain->flush(Wait::Yes) && ok;
    // Other files the pool writes by whole contents (the settings dictionary) end with them.
    return FileWrites::settleAll() && ok;
}

UserDefaults& UserDefaults::standard()
{
    std::lock_guard lock(s_registryMutex);
    auto& domain = registry()[standardKey];
    if (!domain)
        domain.reset(new UserDefaults(Kind::Standard, {}));
    return *domain;
}

UserDefaults& UserDefaults::suite(const std::string& name)
{
    std::lock_guard lock(s_registryMutex);
    auto& domain = registry()[name];
    if (!domain)
        domain.reset(new UserDefaults(Kind::Suite, name));
    return *domain;
}

void UserDefaults::resetAll()
{
    // Pending changes belong to the files they were read from, whatever sandbox comes next.
    flushAll();
    {
        std::lock_guard lock(s_registryMutex);
        for (auto& [name, domain] : registry())
            domain->forget();
    }
    std::lock_guard lock(s_languagesMutex);
    preferredLanguages() = defaultLanguages();
}

void UserDefaults::setPreferredLanguages(std::vector<std::string> languages)
{
    std::lock_guard lock(s_languagesMutex);
    preferredLanguages() = std::move(languages);
}

void UserDefaults::forget()
{
    std::lock_guard lock(m_mutex);
    m_values = Plist();
    m_loadedPath.clear();
    m_loaded = false;
    m_dirty = false;
    m_stamp.reset();
    m_writes.reset();
}

std::string UserDefaults::path() const
{
    switch (m_kind) {
    case Kind::File:
        return m_name;
    case Kind::Standard:
        return files::join(Sandbox::preferences(), Sandbox::bundleIdentifier() + ".plist");
    case Kind::Suite:
        return files::join(Sandbox::appGroupContainer(m_name), "Library/Preferences/" + m_name + ".plist");
    }
    return {};
}

void UserDefaults::load() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_loadedPath = path();
    m_writes = FileWrites::of(m_loadedPath);
    {
        // The file as the writes in flight leave it.
        std::unique_lock held(m_writes->lock);
        m_writes->writeQueued(held);
    }
    Plist values = Plist::readStateFile(m_loadedPath, Plist::Type::Dictionary);
    m_values = values ? values : Plist::dictionary();
    m_stamp = fileStamp();
}

std::optional<std::pair<double, std::uint64_t>> UserDefaults::fileStamp() const
{
    return FileWrites::stampOf(m_loadedPath);
}

bool UserDefaults::save(Wait wait)
{
    std::string bytes = m_values.serialize();
    if (bytes.empty()) {
        logWarning("User defaults: cannot write " + m_loadedPath);
        m_dirty = true;
        return false;
    }
    m_dirty = false;
    m_writeSoon = false;
    FileWrites& writes = *m_writes;
    std::unique_lock held(writes.lock);
    const bool failedBefore = writes.failed;
    if (!writes.write(held, std::move(bytes), m_id, wait == Wait::Yes ? FileWrites::Wait::Yes : FileWrites::Wait::No))
        return !failedBefore;
    if (writes.writtenBy == m_id)
        m_stamp = writes.written;
    // A failed write leaves the values pending, for the next flush to try again.
    m_dirty = writes.failed;
    return !writes.failed;
}

bool UserDefaults::flush(Wait wait)
{
    std::lock_guard lock(m_mutex);
    if (!m_loaded)
        return true;
    bool failed = false;
    {
        std::unique_lock held(m_writes->lock);
        if (wait == Wait::Yes) {
            m_writes->writeQueued(held);
            if (m_writes->writtenBy == m_id)
                m_stamp = m_writes->written;
        }
        failed = m_writes->failed && m_writes->writtenBy == m_id;
    }
    // Values whose write failed are still pending. Changes that wait for the next write go now
    // only when the caller waits (the application leaving or ending).
    if ((m_dirty && (m_writeSoon || wait == Wait::Yes)) || failed)
        return save(wait);
    return true;
}

void UserDefaults::changed(Write write)
{
    m_dirty = true;
    if (write == Write::WithNext)
        return;
    m_writeSoon = true;
    // A task per change rather than one per batch: a posted task can be dropped (a test
    // discarding the loop's leftovers), and a flag that says "already posted" would then stop
    // every later flush. A task that finds nothing dirty costs nothing.
    RunLoop::main().post({}, [] {
        std::lock_guard lock(liveMutex());
        for (UserDefaults* domain : liveDomains())
            domain->flush(Wait::No);
    });
}

Plist UserDefaults::objectForKey(const std::string& key) const
{
    {
        std::lock_guard lock(m_mutex);
        load();
        if (m_values.contains(key))
            return m_values.get(key).deepCopy();
    }
    if (key != languagesKey)
        return {};
    std::lock_guard lock(s_languagesMutex);
    Plist languages = Plist::array();
    for (const std::string& language : preferredLanguages())
        languages.append(language);
    return languages;
}

std::string UserDefaults::stringForKey(const std::string& key) const
{
    return objectForKey(key).string();
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const
{
    return objectForKey(key).integer();
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    return objectForKey(key).boolean();
}

void UserDefaults::setObject(const std::string& key, Plist value, Write write)
{
    std::lock_guard lock(m_mutex);
    load();
    // Setting what is already there writes nothing: a page that records its choice on every
    // visit costs no write of the whole file.
    if (m_values.contains(key) ? m_values.get(key) == value : value.isNull())
        return;
    if (value.isNull())
        m_values.remove(key);
    else
        m_values.set(key, value.deepCopy());
    changed(write);
}

void UserDefaults::removeObject(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    load();
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    changed(Write::Soon);
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    if (m_dirty)
        return save(Wait::No);
    if (m_loaded) {
        bool failed = false;
        {
            std::unique_lock held(m_writes->lock);
            // While this domain's values are on their way to the file they are its newest state.
            if ((m_writes->queued || m_writes->writing) && m_writes->queuedBy == m_id)
                return !m_writes->failed;
            m_writes->writeQueued(held);
            if (m_writes->writtenBy == m_id) {
                failed = m_writes->failed;
                m_stamp = m_writes->written;
            }
        }
        // Values whose write failed are still pending.
        if (failed)
            return save(Wait::No);
    }
    // Reading a large file again costs as much as the first time; only another writer's
    // change is worth it.
    if (m_loaded && fileStamp() == m_stamp)
        return true;
    m_loaded = false;
    load();
    return true;
}

} // namespace qk
