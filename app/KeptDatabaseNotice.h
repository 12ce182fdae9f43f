#pragma once

#include <memory>
#include <string>

class MyAlertView;

// Tells the user, at launch, that the memo database could not be read, that the old file was
// kept and under which name, and that a new database is in use. It stays until dismissed.
namespace KeptDatabaseNotice {

std::string message(const std::string& keptPath);

// Adds the notice to the key window; none when there is no key window.
std::shared_ptr<MyAlertView> show(const std::string& keptPath);

} // namespace KeptDatabaseNotice
