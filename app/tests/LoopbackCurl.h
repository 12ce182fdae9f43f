#pragma once

#include "platform/foundation/Sandbox.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// curl on loopback as a computer in the same network would call the Wi-Fi pages: `arguments`
// before the address; the status (0 when nothing answers) and what it received, kept in
// `outName` under the sandbox's tmp.
struct CurlAnswer {
    int status = 0;
    std::string body;
};

inline CurlAnswer curl(const std::string& arguments, const std::string& url, const std::string& outName = "answer")
{
    std::string out = qk::files::join(qk::Sandbox::tmp(), outName);
    qk::files::remove(out);
    std::string command = "curl -s --max-time 20 -o '" + out + "' -w '%{http_code}' " + arguments + " '" + url + "'";
    std::string said;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 64> buffer {};
    while (pipe && std::fgets(buffer.data(), int(buffer.size()), pipe.get()))
        said += buffer.data();
    return { std::atoi(said.c_str()), qk::files::read(out).value_or("") };
}
