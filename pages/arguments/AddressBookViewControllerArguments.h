#pragma once

#include "platform/graphics/Text.h"

// The greeting the recipients page sends (one the user wrote is his).
struct AddressBookViewControllerArguments {
    qk::DeclaredText smsBodyString;
};
