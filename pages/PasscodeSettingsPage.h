#pragma once

#include <string>

// What the passcode pad asks of the settings page that opened it, found with dynamic_cast on its
// opener: take the new code, and set the lock switch. The main screen answers neither, so an
// unlock calls nothing.
class PasscodeSettingsPage {
public:
    virtual ~PasscodeSettingsPage() = default;
    // The confirmed new code: the page puts "1" and the code into its passcode pair.
    virtual void SetNowPassword(const std::string& password) = 0;
    // The page's lock switch, and the pair read again from the settings.
    virtual void ChangeSwitchOn(bool on) = 0;
};
