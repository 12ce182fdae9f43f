#pragma once

#include "almanac/AlmanacScript.h"
#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>

class DayAlmanac;

// The explanation page of one block of the almanac page: its title and the HTML that repeats the
// block's values of the shown day in sentences and adds the block's fixed explanation. Built only
// from what the page's last refresh computed; nothing is computed anew.
class AlmanacDetail {
public:
    // The lists the sections read, each in the script of the page: the fixed explanations
    // (yjExplain), the captions and the description records (for the activity words), and the
    // mansion list.
    struct Sources {
        qk::Plist explanations;
        qk::Plist captions;
        qk::Plist descriptions;
        qk::Plist mansions;

        // The lists of the script now set in the settings.
        static Sources current(AlmanacScript script);
    };

    struct Page {
        std::string title;
        std::string html;
    };

    // The section of a block's button tag (101 pillars … 106 god directions); none for any other
    // tag.
    static std::optional<Page> section(int tag, const DayAlmanac& day, const std::string& yiString,
        const std::string& jiString, AlmanacScript script, const Sources& sources);

    // The explanation of each suitable or avoided word, one "word：text</br>" line each; a word
    // with no caption key or no description record adds nothing.
    static std::string activityLines(
        const std::string& words, AlmanacScript script, const Sources& sources, bool suitable);
};
