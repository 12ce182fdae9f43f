#include "platform/foundation/ExternalLinks.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <fstream>
#include <sstream>

namespace qk::ExternalLinks {

namespace {

std::string listPath()
{
    return files::join(Sandbox::device(), fileName);
}

} // namespace

bool open(const std::string& url)
{
    NSLog("open link: " + url);
    files::createDirectories(Sandbox::device());
    std::ofstream out(listPath(), std::ios::app);
    out << url << '\n';
    return true;
}

std::vector<std::string> opened()
{
    std::vector<std::string> links;
    std::ifstream in(listPath());
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            links.push_back(line);
    return links;
}

} // namespace qk::ExternalLinks
