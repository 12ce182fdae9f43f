#pragma once

#include <string>

// The greeting the recipients page sends.
struct AddressBookViewControllerArguments {
    std::string smsBodyString;
};
