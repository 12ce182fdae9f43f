#pragma once

#include "almanac/AlmanacScript.h"
#include "platform/foundation/PropertyList.h"

#include <string>
#include <string_view>

// The Pengzu taboos: one saying for each of the ten stems and the twelve branches, from the
// bundle's list "pzbj" (traditional "pzbjFT"). A page reads the list once and keeps it.
class PengzuTaboos {
public:
    PengzuTaboos() = default; // no sayings
    explicit PengzuTaboos(qk::Plist list);
    // The bundle's list of the script; empty (and logged) when the bundle lacks it.
    static PengzuTaboos load(AlmanacScript script);

    bool empty() const;
    // The saying of a stem or branch character; "" when the list has none.
    std::string taboo(std::string_view character) const;

private:
    qk::Plist m_list;
};
