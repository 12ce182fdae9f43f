#pragma once

#include <string>

// The festival name and legacy record search.
struct SectionsViewControllerArguments {
    // setFlag: 1 searches festival names without history and joke entries; 0 also the legacy records.
    unsigned flag = 0;
    // The title of the page searched from, which the search keeps; empty: the search's own title.
    std::string title;
};
