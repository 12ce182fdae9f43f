// The Wi-Fi backup's archive of a 50 MB Documents of mixed files, written and unpacked again.
#include "platform/foundation/Sandbox.h"
#include "settings/BackupArchive.h"
#include "testing/SandboxGuard.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// Text-like bytes that compress well, and noise that does not, as pictures and voice memos.
std::string bytes(std::size_t size, bool noisy, std::uint32_t seed)
{
    std::string out(size, '\0');
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        out[i] = noisy ? char(state >> 24) : char("memo text 记事 "[i % 16] ^ ((state >> 28) & 1));
    }
    return out;
}

void fill(const std::string& documents)
{
    qk::files::createDirectories(qk::files::join(documents, "RecordFiles"));
    qk::files::createDirectories(qk::files::join(documents, "Pictures"));
    qk::files::write(qk::files::join(documents, "vazodezad.db"), bytes(20 << 20, false, 1));
    for (int i = 0; i < 100; ++i)
        qk::files::write(qk::files::join(documents, "RecordFiles/" + std::to_string(i) + ".caf"),
            bytes(150 << 10, true, std::uint32_t(i + 2)));
    for (int i = 0; i < 50; ++i)
        qk::files::write(qk::files::join(documents, "Pictures/" + std::to_string(i) + ".jpg"),
            bytes(300 << 10, true, std::uint32_t(i + 200)));
}

void BackupArchiveRoundTrip(benchmark::State& state)
{
    qk::SandboxGuard sandbox;
    std::string documents = qk::Sandbox::documents();
    fill(documents);
    std::string restored = qk::files::join(qk::Sandbox::tmp(), "restored");
    for (auto _ : state) {
        auto written = BackupArchive::ZipFiles(documents);
        if (!written.complete())
            state.SkipWithError("the archive was not written");
        qk::files::remove(restored);
        qk::files::createDirectories(restored);
        auto unpacked = BackupArchive::extract(written.archive, restored);
        if (!unpacked)
            state.SkipWithError(unpacked.error().message.c_str());
    }
}
BENCHMARK(BackupArchiveRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
