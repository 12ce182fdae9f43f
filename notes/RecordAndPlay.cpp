#include "notes/RecordAndPlay.h"

#include "platform/foundation/Sandbox.h"

#include <filesystem>

namespace RecordAndPlay {

std::string FileDictoryPath()
{
    return qk::files::join(qk::Sandbox::documents(), "RecordFiles");
}

std::string documentsPath(const std::string& path)
{
    return path.empty() ? qk::Sandbox::documents() : path;
}

std::string creatFileDictoryPath(const std::string& name)
{
    std::string path = qk::files::join(qk::Sandbox::documents(), name);
    if (!qk::files::exists(path)) {
        std::error_code error;
        std::filesystem::create_directory(path, error);
    }
    return path;
}

std::string creatFilePath(const std::string& name)
{
    std::string path = qk::files::join(qk::Sandbox::documents(), name);
    if (!qk::files::exists(path))
        qk::files::write(path, {});
    return path;
}

} // namespace RecordAndPlay
