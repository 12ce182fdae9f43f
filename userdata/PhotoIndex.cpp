#include "userdata/PhotoIndex.h"

#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserDatabaseTables.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace PhotoIndex {

namespace {

// One statement for every photo would cost a round trip each; one for all of them would hit
// SQLite's limit on bound values in a large library.
constexpr size_t kRowsPerStatement = 500;

struct Photo {
    std::string url;
    long long createTime;
};

std::vector<Photo> savedPhotos(const std::vector<qk::PhotoGroup>& groups)
{
    std::vector<Photo> photos;
    for (const qk::PhotoGroup& group : groups) {
        if (group.type != qk::PhotoGroupType::SavedPhotos)
            continue;
        for (const qk::PhotoAsset& asset : group.assets) {
            if (asset.type == qk::AssetType::Photo)
                photos.push_back({ asset.url, static_cast<long long>(std::floor(asset.date.timeIntervalSince1970())) });
        }
    }
    return photos;
}

} // namespace

bool selectTableExist()
{
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "select count(*) as 'count' from sqlite_master where type ='table' and name ='AlbumTable'", 1);
    if (!rows.empty() && qk::intValue(rows[0][0]) != 0)
        return true;
    return QKGlobal::SaveTovazodezadDataBase(UserDatabaseTables::createStatement(UserDatabaseTables::kAlbumTable));
}

bool getImagesFromIphoneAlbum()
{
    if (!selectTableExist())
        return false;

    auto groups = qk::PhotoLibrary().groups();
    if (std::holds_alternative<qk::PhotoLibraryError>(groups)) {
        qk::logWarning("相册访问失败 = access denied");
        qk::NSLog("无法访问相册.请在'设置->定位服务'设置为打开状态.");
        return false;
    }
    std::vector<Photo> photos = savedPhotos(std::get<std::vector<qk::PhotoGroup>>(groups));
    if (photos.empty())
        return false;

    std::vector<QKGlobal::SqlStatement> statements { { "delete from AlbumTable", {} } };
    for (size_t first = 0; first < photos.size(); first += kRowsPerStatement) {
        QKGlobal::SqlStatement insert { "insert into AlbumTable(ID, imageUrl,createTime) Values", {} };
        for (size_t id = first; id < std::min(photos.size(), first + kRowsPerStatement); ++id) {
            if (id != first)
                insert.sql += ",";
            insert.sql += "(" + std::to_string(id) + ",?," + std::to_string(photos[id].createTime) + ")";
            insert.parameters.push_back(photos[id].url);
        }
        statements.push_back(std::move(insert));
    }
    if (!QKGlobal::SaveTovazodezadDataBaseInTransaction(statements).committed) {
        qk::logError("相册列表保存失败");
        return false;
    }
    return true;
}

} // namespace PhotoIndex
