#pragma once

#include "userdata/DatabaseProvisioning.h"

#include <memory>
#include <optional>
#include <string>

class MyAlertView;

// Tells the user, at launch, that the memo database could not be used: that the old file was kept
// aside under which name and a new database is in use, or that it is locked by another program or
// cannot be read now and was left as it is. It stays until dismissed.
namespace KeptDatabaseNotice {

struct Text {
    std::string title;
    std::string message;
};
// What the notice says about what the launch found; none when the database was usable or missing
// and nothing beside it was set aside.
std::optional<Text> textFor(const DatabaseProvisioning::Found& found);

// Adds the notice to the key window; none when there is nothing to say or no key window.
std::shared_ptr<MyAlertView> show(const DatabaseProvisioning::Found& found);

} // namespace KeptDatabaseNotice
