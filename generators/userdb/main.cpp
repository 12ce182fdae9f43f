// Writes the schema of the seed user database: table bmemo with the 35 columns of the table
// rebuild followed by modifytime and lastTimeSet, and table file with the memo categories and
// their cover pictures, as the program's own description of the user database has them. A memo
// saved in the first seconds after the first launch finds every column; the upgrades only add
// them to databases of older versions.
#include "userdata/UserDatabaseTables.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: userdb_schema <schema.sql>\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    for (const auto& table : { UserDatabaseTables::kBmemo, UserDatabaseTables::kFile })
        out << UserDatabaseTables::createStatement(table) << ";\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "userdb_schema: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
