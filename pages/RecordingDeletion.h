#pragma once

#include "platform/graphics/UsersText.h"

#include <string>

// Deleting one voice memo file, as the memo editor's recordings list and the recording cell do:
// a file that cannot be removed is logged and its entry kept; a file already gone is named in an
// alert ("文件出错", "<name> 不存在") and its entry dropped anyway, as is a name that would leave
// the folder ("..", "/", empty): nothing outside the recordings is ever removed.
namespace RecordingDeletion {

// `folder` is the recordings folder. True when the entry should leave the list.
bool deleteRecording(const std::string& folder, const qk::UsersText& name);

} // namespace RecordingDeletion
