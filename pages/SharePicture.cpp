#include "pages/SharePicture.h"

#include "engine/QKGlobalFiles.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Image.h"
#include "platform/net/HTTPRequest.h"

namespace SharePicture {

qk::Image ofAnswer(const qk::HTTPResult& result)
{
    if (!result.ok() || result.response.status != 200)
        return {};
    return qk::Image::fromData(result.response.body);
}

std::optional<std::string> save(const qk::Image& picture)
{
    QKGlobal::isFileExist(fileName);
    std::string bytes = picture ? picture.encodePNG() : std::string();
    if (bytes.empty())
        return bytes;
    if (!qk::files::writeAtomically(QKGlobal::FileDictoryPath(fileName), bytes)) {
        qk::NSLog("share picture could not be written");
        return std::nullopt;
    }
    qk::NSLog("图片保存成功");
    return bytes;
}

void post(const std::string& text, const std::string& picture)
{
    qk::Outbox::share(text, picture, [](bool written) {
        if (written)
            qk::NSLog("发表成功");
        else
            qk::NSLog("发布失败!error code == 1, error code == the outbox could not be written");
    });
}

} // namespace SharePicture
