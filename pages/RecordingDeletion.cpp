#include "pages/RecordingDeletion.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/AlertView.h"

#include <memory>

namespace RecordingDeletion {

bool deleteRecording(const std::string& folder, const std::string& name)
{
    std::string path = folder + "/" + name;
    if (!qk::files::exists(path)) {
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
