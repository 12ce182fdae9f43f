#pragma once

// The page that edits one setting, opened from the settings list and the appearance page.
struct QKSettingsDetailViewControllerArguments {
    // setNType: the kind of setting the page edits.
    int nType = 0;
};
