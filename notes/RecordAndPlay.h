#pragma once

#include <string>

// Where voice memos live: the folder Documents/RecordFiles.
namespace RecordAndPlay {

// Documents/RecordFiles; creates nothing.
std::string FileDictoryPath();
// `path` when it is given, else the Documents folder.
std::string documentsPath(const std::string& path = {});
// Documents/<name>, made as a folder when it is missing.
std::string creatFileDictoryPath(const std::string& name);
// Documents/<name>, made as an empty file when nothing is there.
std::string creatFilePath(const std::string& name);

} // namespace RecordAndPlay
