#pragma once

#include "testing/FaultyDisk.h"
#include "userdata/QKGlobalDatabase.h"

#include <sqlite3.h>

#include <string>
#include <vector>

// Small user databases for the tests: table bmemo in one of its historical shapes, a few rows,
// and readers that show everything a test compares.
namespace fixture {

enum class Shape {
    Columns35, // before modifytime
    Columns36ModifyTime, // modifytime added, lastTimeSet missing
    Columns36LastTimeSet, // lastTimeSet added, modifytime missing
    Columns37,
};

// Creates the file (replacing any) with bmemo of the shape, table file with the given
// categories, and, when `probeRow`, the built-in festival row 2 that the column probe reads.
void createUserDatabase(const std::string& path, Shape shape, bool probeRow = true,
    const std::vector<std::string>& categories = { "随记" });

// Runs statements on the file; fails the test on error.
void execute(const std::string& path, const std::string& sql, const QKGlobal::SqlParameters& parameters = {});

// Every row of the table ordered by createtime, each value as text with its column name
// ("name=value", NULL as "name=NULL").
std::vector<std::string> dump(const std::string& path, const std::string& table = "bmemo");
std::vector<std::string> columnNames(const std::string& path, const std::string& table = "bmemo");
std::string integrityCheck(const std::string& path);
std::vector<std::vector<std::string>> query(const std::string& path, const std::string& sql);

using FaultyDisk = qk::testing::FaultyDisk;

} // namespace fixture
