#pragma once

#include <string>
#include <vector>

// The greeting texts page. The page is not built yet: its builder moves this header beside it (see
// PageRegistry.h). Birthday (0) or festival (1) greetings, the festival's position among the greeting
// categories, whether a birthday greeting still goes through the recipients page, the numbers of a
// direct send, and the page title.
struct SMSBlessingViewControllerArguments {
    unsigned smsCategory = 0;
    unsigned fesCategory = 0;
    bool birthdayYN = false;
    std::vector<std::string> recipientPeople;
    std::string titleString;
};
