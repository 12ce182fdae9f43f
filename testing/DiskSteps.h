#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qk::testing {

// What a piece of code asks of the disk that decides what survives a power cut: each sync
// (fsync, fdatasync) of a file or folder and each rename, in order, by path. The code runs in a
// child process that the kernel stops at every system call (ptrace), so the record is the real
// one and the code under test is left as it is.
struct DiskStep {
    enum class Kind { Sync, Rename };
    Kind kind;
    std::string path; // the synced file or folder; the rename's new name
};

// The steps of `work`, run in a child process that ends when `work` returns; none when the
// system lets no process trace another (then the caller skips its test).
std::optional<std::vector<DiskStep>> diskStepsOf(const std::function<void()>& work);

} // namespace qk::testing
