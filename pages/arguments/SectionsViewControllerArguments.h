#pragma once

// The festival name and legacy record search.
struct SectionsViewControllerArguments {
    // setFlag: 1 searches festival names without history and joke entries; 0 also the legacy records.
    unsigned flag = 0;
};
