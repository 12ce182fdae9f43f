#include "pages/RecordingDeletion.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/AlertView.h"

#include <memory>

namespace RecordingDeletion {

bool deleteRecording(const std::string& folder, const qk::UsersText& name)
{
    // The name comes from a stored row: only a plain file of the recordings' folder may go.
    auto inRecordings = qk::files::inFolder(folder, name.str());
    std::string path = inRecordings.value_or("");
    if (!inRecordings || !qk::files::exists(path) || qk::files::isDirectory(path)) {
        std::make_shared<qk::AlertView>("文件出错", name + " 不存在", nullptr, "YES")->show();
        return true;
    }
    if (!qk::files::remove(path)) {
        qk::NSLog("Unable to delete file: " + path);
        return false;
    }
    return true;
}

} // namespace RecordingDeletion
