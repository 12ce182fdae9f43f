#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Small string tables kept as JSON objects in Documents: a key-value table ("test.txt"), time
// stamps by key ("time.txt") and the history of chosen pictures ("avatar.txt"), whose entries
// expire after 30 days except the newest. Pictures are PNG bytes saved to files.
class UpdateManager {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit UpdateManager(int itemType = 0);
    static UpdateManager initwithType(int itemType) { return UpdateManager(itemType); }

    std::optional<std::string> getObjectbykey(const std::string& key) const;
    void addObjectbykey(const std::string& key, const std::string& value);
    void updateValuebykey(const std::string& key, const std::string& value);
    // Deletes the file the key names, then the key.
    void removeObjectbykey(const std::string& key);
    void removeImagebypath(const std::optional<std::string>& path);
    void cleanText();

    // Writes the PNG bytes to `path` (the bundle folder plus the name when no path is given) and
    // records name → path.
    bool savePicturefromimage(const Bytes& png, const std::optional<std::string>& path, const std::string& imgName);
    // Downloads the picture at the URL, blocking the calling thread (not the main one), and saves it
    // as PNG as savePicturefromimage does. False when the download fails or is no picture.
    bool savePicturefromurl(const std::string& url, const std::optional<std::string>& path, const std::string& imgName);
    std::optional<Bytes> getImagefrompath(const std::string& path) const;

    void setAvatar(const std::string& key);
    std::optional<Bytes> getCurrentavatar() const;
    void avatarChoosed(const std::string& path);
    // Prunes entries older than 30 days (never the newest) with their pictures; the paths left.
    std::vector<std::string> getAvatarary();
    void cleanAvatarary();

    void recordTimebykey(const std::string& key);
    std::optional<std::string> getTimebykey(const std::string& key) const;
    // Now minus the time is at most 30 days.
    bool isValid(const std::string& time) const;
    // Some entry of the list is a later time.
    static bool notCurrent(const std::string& time, const std::vector<std::string>& keyAry);

    int itemType() const { return m_itemType; }

private:
    static std::string nowText();

    int m_itemType { 0 };
    std::string m_filePath;
    std::string m_timePath;
    std::string m_avatarPath;
};
