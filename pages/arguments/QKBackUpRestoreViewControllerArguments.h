#pragma once

// The Wi-Fi backup and restore page, opened from the backup page.
struct QKBackUpRestoreViewControllerArguments {
    // nType: 0 backup, any other value restore.
    int nType = 0;
};
