#pragma once

// What the benches that start the program set up around it: the services answering from the
// sample content, and a folder of their own for the homes and the times.

#include "platform/net/ContentServer.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace bench {

// A content server of the sample content on a free loopback port, as the program's services meet
// it: the sample dates and its own address filled into what it serves.
inline qk::ContentServer::Started serveSampleContent()
{
    auto served = qk::ContentServer::start(QK_SAMPLE_CONTENT_DIR);
    if (served.server) {
        served.server->setFillsSampleDates(true);
        served.server->setFillsOwnAddress(true);
    }
    return served;
}

// A new folder /tmp/qk-NAME-XXXXXX; empty when it cannot be made.
inline std::string newTemporaryFolder(std::string_view name)
{
    std::string pattern = "/tmp/qk-" + std::string(name) + "-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace bench
