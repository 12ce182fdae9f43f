// Turns the text sources of resources/ into the files shipped in the bundle.
//
//   resgen captions <JTCaption.plist> <JTCaptionFT.plist> <overrides.tsv> <source.tsv>...
//   resgen plist <source.json> <name.plist> [<nameFT.plist> [<overrides.tsv> [simplified-keys]]]
//   resgen words <overrides.tsv> <list name> <out.tsv>
//   resgen database <data.sqlite3> <data folder>
#include "generators/resgen/Commands.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 4 && args[0] == "captions")
        return resgen::buildCaptions(args[1], args[2], args[3], { args.begin() + 4, args.end() });
    if (args.size() >= 3 && args.size() <= 6 && args[0] == "plist" && (args.size() < 6 || args[5] == "simplified-keys"))
        return resgen::buildPlist(args[1], args[2], args.size() >= 4 ? args[3] : std::string(),
            args.size() >= 5 ? args[4] : std::string(), args.size() == 6);
    if (args.size() == 4 && args[0] == "words")
        return resgen::writeReviewedWords(args[1], args[2], args[3]);
    if (args.size() == 3 && args[0] == "database")
        return resgen::buildDatabase(args[1], args[2]);
    std::fprintf(stderr,
        "usage: resgen captions <out> <outFT> <overrides.tsv> <source.tsv>...\n"
        "       resgen plist <source.json> <out.plist> [<outFT.plist> [<overrides.tsv> [simplified-keys]]]\n"
        "       resgen words <overrides.tsv> <list name> <out.tsv>\n"
        "       resgen database <out.sqlite3> <data folder>\n");
    return 2;
}
