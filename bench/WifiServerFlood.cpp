// The Wi-Fi pages' server under a flood of slow clients: a process of its own with the open-file
// limit of a default shell (1,024) runs the server, while this one holds a thousand and more
// connections open on it, each with half a request sent. The figure that counts is a new client's
// time from connecting to the first byte of its answer (manual time; counter answered_200 says how
// many of those answers were the page rather than the busy notice). Everything stays on loopback;
// the server's process ends when this one lets go of it.
#include "platform/foundation/Sandbox.h"
#include "platform/net/HTTPServer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class Page : public qk::HTTPConnection {
public:
    std::optional<qk::HTTPServerResponse> httpResponseForMethod(const std::string&, const std::string&) override
    {
        return qk::HTTPServerResponse::data("<html><body>page</body></html>");
    }
};

// The server in a child process with the open-file limit at `files`; its port, or 0.
struct ServerProcess {
    explicit ServerProcess(rlim_t files)
    {
        int toParent[2], fromParent[2];
        if (::pipe2(toParent, O_CLOEXEC) != 0 || ::pipe2(fromParent, O_CLOEXEC) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(toParent[0]);
            ::close(fromParent[1]);
            rlimit limit { files, files };
            ::setrlimit(RLIMIT_NOFILE, &limit);
            std::string root = std::filesystem::temp_directory_path() / ("qk-flood-" + std::to_string(::getpid()));
            std::filesystem::create_directories(root);
            qk::HTTPServer::Options options;
            options.documentRoot = root;
            options.connectionFactory = [] { return std::make_unique<Page>(); };
            auto started = qk::HTTPServer::start(options);
            int listening = started.server ? started.server->port() : 0;
            [[maybe_unused]] auto written = ::write(toParent[1], &listening, sizeof listening);
            char byte;
            // Until the parent closes its end (or goes away).
            while (::read(fromParent[0], &byte, 1) > 0) { }
            started.server.reset();
            std::filesystem::remove_all(root);
            ::_exit(0);
        }
        ::close(toParent[1]);
        ::close(fromParent[0]);
        control = fromParent[1];
        if (pid < 0 || ::read(toParent[0], &port, sizeof port) != sizeof port)
            port = 0;
        ::close(toParent[0]);
    }
    ~ServerProcess()
    {
        if (control >= 0)
            ::close(control);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
    }
    pid_t pid { -1 };
    int control { -1 };
    int port { 0 };
};

int connectTo(int port, int flags)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Slow clients: each connects and sends the start of a request, then waits.
std::vector<int> flood(int port, int count)
{
    static constexpr std::string_view kHalf = "GET /slow HTTP/1.1\r\nHost: x\r\n";
    std::vector<int> clients;
    for (int i = 0; i < count; ++i) {
        int fd = connectTo(port, SOCK_NONBLOCK);
        if (fd >= 0)
            clients.push_back(fd);
    }
    // Sent once each connection is up; a connection still in the queue takes the bytes once it is.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    std::vector<bool> sent(clients.size());
    for (std::size_t left = clients.size(); left > 0 && Clock::now() < deadline;) {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (sent[i])
                continue;
            pollfd ready { clients[i], POLLOUT, 0 };
            if (::poll(&ready, 1, 0) == 1 && (ready.revents & POLLOUT)) {
                [[maybe_unused]] auto n = ::send(clients[i], kHalf.data(), kHalf.size(), MSG_NOSIGNAL);
                sent[i] = true;
                --left;
            }
        }
    }
    return clients;
}

// A new client's wait for the first byte of its answer, and that answer's status line; none
// within `limit`.
struct Answer {
    double seconds = -1;
    std::string statusLine;
};

Answer ask(int port, std::chrono::seconds limit)
{
    static constexpr std::string_view kRequest = "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    auto start = Clock::now();
    int fd = connectTo(port, 0);
    if (fd < 0)
        return {};
    Answer answer;
    if (::send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) == ssize_t(kRequest.size())) {
        pollfd ready { fd, POLLIN, 0 };
        int waitMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(limit).count());
        if (::poll(&ready, 1, waitMs) == 1) {
            answer.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            std::array<char, 256> bytes {};
            auto got = ::recv(fd, bytes.data(), bytes.size(), 0);
            std::string text(bytes.data(), std::size_t(std::max<ssize_t>(got, 0)));
            answer.statusLine = text.substr(0, text.find('\r'));
        }
    }
    ::close(fd);
    return answer;
}

void WifiServerUnderSlowFlood(benchmark::State& state)
{
    int slow = int(state.range(0));
    rlimit own {};
    ::getrlimit(RLIMIT_NOFILE, &own);
    if (own.rlim_cur < rlim_t(slow + 64)) {
        own.rlim_cur = std::min<rlim_t>(own.rlim_max, rlim_t(slow + 64));
        ::setrlimit(RLIMIT_NOFILE, &own);
        if (own.rlim_cur < rlim_t(slow + 64)) {
            state.SkipWithError("the open-file limit is too low for the slow clients");
            return;
        }
    }
    double pages = 0, longest = 0, flooders = 0;
    for (auto _ : state) {
        // Each new client meets a fresh flood: a server of its own and every slow client in place.
        ServerProcess server(1024);
        if (!server.port) {
            state.SkipWithError("the server did not start");
            break;
        }
        std::vector<int> clients = flood(server.port, slow);
        flooders = double(clients.size());
        Answer answer = ask(server.port, std::chrono::seconds(120));
        for (int fd : clients)
            ::close(fd);
        if (answer.seconds < 0) {
            state.SkipWithError("no answer within 120 s");
            break;
        }
        state.SetIterationTime(answer.seconds);
        longest = std::max(longest, answer.seconds);
        pages += answer.statusLine.find(" 200 ") != std::string::npos;
    }
    state.counters["slow_clients"] = flooders;
    state.counters["answered_200"] = pages;
    state.counters["longest_s"] = longest;
}

} // namespace

BENCHMARK(WifiServerUnderSlowFlood)
    ->Arg(1100)
    ->Arg(2000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
