#pragma once

namespace qk::testing {

// A file layer under SQLite that fails the n-th write, sync, truncate or delete it is asked for,
// counted from arm(). While it lives it is the default for every connection opened, the gateway's
// included, so a test can fail each step of a transaction in turn and check what is left.
// One at a time.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Counts from zero again; the write numbered `failAt` (1-based) fails, 0 fails none.
    void arm(int failAt);
    void disarm() { arm(0); }
    int writes() const;
    bool failed() const;
};

} // namespace qk::testing
