#pragma once

#include "platform/foundation/Sandbox.h"

#include <map>
#include <string>

namespace qk::testing {

// Every file and folder under `folder` by relative name, with a file's bytes ("<folder>" for a
// folder): two calls compare equal only when nothing under the folder changed.
inline std::map<std::string, std::string> folderContents(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& name : files::listDeep(folder)) {
        std::string path = files::join(folder, name);
        contents[name] = files::isDirectory(path) ? "<folder>" : files::read(path).value_or("<unreadable>");
    }
    return contents;
}

} // namespace qk::testing
