#pragma once

#include <string>

// The passcode pad.
struct QKPasswordSetUpViewControllerArguments {
    // strOldPwd: the stored passcode.
    std::string strOldPwd;
    // nPageType: what the pad is for; 5 unlocks the program.
    int nPageType = 0;
    // The pad's back button is hidden when nothing lies behind it.
    bool hideBackButton = false;
};
