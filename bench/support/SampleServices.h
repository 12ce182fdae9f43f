#pragma once

// What the benches that start the program set up around it: the services answering from the
// sample content, and a folder of their own for the homes and the times.

#include "platform/net/ContentServer.h"

#include <cstdlib>
#include <iostream>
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

// The content server and a folder of the bench's own, for a bench that starts the program: false,
// having said on stderr which could not be had, when either cannot.
struct Stage {
    qk::ContentServer::Started served;
    std::string root;
};
inline bool setUp(std::string_view name, Stage& stage)
{
    stage.served = serveSampleContent();
    if (!stage.served.server) {
        std::cerr << "cannot start the content server: " << stage.served.error << "\n";
        return false;
    }
    stage.root = newTemporaryFolder(name);
    if (stage.root.empty()) {
        std::cerr << "cannot make a folder in /tmp\n";
        return false;
    }
    return true;
}

} // namespace bench
