#pragma once

#include "platform/graphics/Image.h"
#include "platform/graphics/Text.h"
#include "userdata/BmemoRow.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The memo categories (table file, the column file of bmemo and Documents/classification.plist)
// and the notes' own writes. Every name travels as a bound value, so no name can reach other
// rows; each change of several statements runs in one transaction; after every change that
// landed, today's reminder lists and the widget's copy follow, and the files the removed memos
// owned (pictures, recordings, a category's cover) go.
namespace MemoCategories {

inline constexpr const char* kAll = "全部"; // every memo; has no row
inline constexpr const char* kDefault = "随记"; // new memos' category
inline constexpr const char* kNewCover = "新增默认插图.jpg";
// The categories a new book starts with.
inline constexpr std::string_view kShipped[] = { "随记", "重要", "购物", "学习", "灵感", "全部" };

// Posted on the default notification centre after every change that landed of the categories
// alone (a new category, a new cover). A change that moves or removes memos too (renaming or
// removing a category) is announced once, by the store's kDidChangeNotification: whoever shows
// categories listens to it as well, for their memo counts, and hears each change once.
inline constexpr const char* kDidChangeNotification = "MemoCategoriesDidChange";

// Documents/<name>; when no file is there (or one that cannot be read, which is kept aside),
// first writes the categories "随记", "重要", "购物", "学习", "灵感" and "全部", each with an empty
// list of memo keys.
std::string creatFilePath(const std::string& name);

struct Category {
    // Shown as written when its row says the user gave it (made or renamed in the list), else as
    // the program's words, in the script chosen. Its string() is the name as stored: its memos'
    // category and its cover's file name.
    qk::DeclaredText name;
    std::string imageName;
    friend bool operator==(const Category&, const Category&) = default;
};
// The name as the row of that name has it (see Category); "全部" is the program's, and a name that
// has no row is the user's unless it is one the book starts with.
qk::DeclaredText shownName(const std::string& name);
// "全部" first, then the rows of table file in table order.
std::vector<Category> getAllType();
// The names of table file, in table order.
std::vector<std::string> names();
// A name that can stand as a category: its cover file "<name>.jpg" stays in Documents.
bool isUsableName(const std::string& name);
// A name in use: a category's, or "全部".
bool isTaken(const std::string& name);
// "全部" and "随记" keep their names and cannot be deleted.
bool isFixed(const std::string& name);

// The started memos (dated `now` or earlier, types 0 and 1) of each category, newest first; for
// "全部" those of every category.
std::vector<std::vector<BmemoRow>> getBmemoDictionary(const std::vector<Category>& categories, std::int64_t now);

// A category's cover: <name>.jpg for an empty imageName ("全部.jpg" for all memos), else
// imageName, looked up in Documents, then among the application's pictures; else the default
// cover.
qk::Image cover(const Category& category);
// A picked photo as a cover keeps it: at half its width and height.
qk::Image halvedCover(const qk::Image& picked);
// Writes the cover of the category as Documents/<name>.jpg, JPEG of quality 0.3; false for a name
// that cannot name a file there.
bool saveCover(const std::string& name, const qk::Image& cover);

enum class Outcome {
    Done,
    Empty, // no name given: nothing happens
    Taken, // the name is in use
    Fixed, // "全部" or "随记"
    BadName, // the name cannot name its cover file (a "/", "..", NUL)
    Failed, // the database refused; nothing changed
};

// A new category with the default cover.
Outcome create(const std::string& name);
// Gives the category and all of its memos the new name, and, when `withCover`, the cover file
// name "<new name>.jpg"; classification.plist follows.
Outcome rename(const std::string& from, const std::string& to, bool withCover);
// The cover file name becomes "<name>.jpg".
Outcome setCover(const std::string& name);
// Deletes the category with its memos and their files, and its cover file.
Outcome remove(const std::string& name);

// Deletes the memos of these createtime texts with their pictures and recordings. Nothing to
// delete runs no statement.
Outcome deleteMemos(const std::vector<std::string>& createtimes);

} // namespace MemoCategories
