#pragma once

#include <string>
#include <vector>

// What the greeting texts page is opened with: birthday (0) or festival (1) greetings, the
// festival's position among the greeting categories, whether a birthday greeting still goes
// through the recipients page, the numbers of a direct send, and the page title.
struct SMSBlessingViewControllerArguments {
    unsigned smsCategory = 0;
    unsigned fesCategory = 0;
    bool birthdayYN = false;
    std::vector<std::string> recipientPeople;
    std::string titleString;
};
