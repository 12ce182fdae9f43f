#pragma once

#include <string>
#include <vector>

// The greeting-message page. The page is not built yet: its builder moves this header beside it (see
// PageRegistry.h).
struct SMSBlessingViewControllerArguments {
    // setSmsCategory: the category of greetings shown first.
    int smsCategory = 0;
    // setBirthdayYN: no recipient is known yet.
    bool birthdayYN = false;
    // setRecipientPeople: the phone numbers the greeting goes to.
    std::vector<std::string> recipientPeople;
    // titleString: the page title.
    std::string titleString;
};
