#pragma once

namespace qk::testing {

// A file layer under SQLite that fails the n-th write, sync, truncate or delete it is asked for,
// counted from arm(), or ends the process right before it. While it lives it is the default for every connection
// opened, the gateway's included, so a test can fail each step of a transaction in turn and check what is left. One at
// a time.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // What the step numbered `failAt` meets: an error, or the end of the process right before it,
    // as a kill ends it (no destructor runs and nothing is flushed; the kernel drops its locks).
    enum class Fault { Error, EndProcess };
    // The exit status of a process ended so.
    static constexpr int kEndedStatus = 86;

    // Counts from zero again; the write numbered `failAt` (1-based) fails, 0 fails none.
    void arm(int failAt, Fault fault = Fault::Error);
    void disarm() { arm(0); }
    int writes() const;
    bool failed() const;
};

} // namespace qk::testing
