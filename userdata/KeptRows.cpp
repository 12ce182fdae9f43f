#include "userdata/KeptRows.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

struct Registry {
    std::mutex lock;
    std::vector<KeptRowsOfTable*> kept;
};

// Made on first use: the kept indexes are statics of other files, built in any order.
Registry& registry()
{
    static Registry registry;
    return registry;
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

} // namespace

KeptRowsOfTable::KeptRowsOfTable(std::string table)
    : m_table(lowered(table))
{
    Registry& all = registry();
    std::lock_guard guard(all.lock);
    all.kept.push_back(this);
}

KeptRowsOfTable::~KeptRowsOfTable()
{
    Registry& all = registry();
    std::lock_guard guard(all.lock);
    std::erase(all.kept, this);
}

bool KeptRowsOfTable::namedIn(std::string_view statement) const
{
    return lowered(statement).find(m_table) != std::string::npos;
}

void KeptRowsOfTable::followCommitOf(std::span<const std::string_view> statements, bool schemaHasTriggers)
{
    if (schemaHasTriggers)
        return;
    Registry& all = registry();
    std::lock_guard guard(all.lock);
    for (KeptRowsOfTable* kept : all.kept) {
        if (std::ranges::none_of(statements, [kept](std::string_view sql) { return kept->namedIn(sql); }))
            kept->followUnrelatedCommit();
    }
}
