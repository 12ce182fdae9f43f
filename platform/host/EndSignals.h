#pragma once

#include <chrono>

namespace qk {

// While one lives, SIGTERM, SIGINT and SIGHUP ask the run to end instead of ending the process on
// the spot: a headless run stops after the script's line in hand (which stops waiting for the
// worker pool; a script read from a pipe or a terminal stops waiting for its next line), a window's
// loop stops at its next pass, and either leaves through the application's background, so what is
// handed over there (the widget's keys, the reminders) is handed over. A signal the process was
// started ignoring stays ignored. A program keeps one until its main returns, so that a signal
// that comes while it winds down (one of a storm) ends nothing early.
//
// A run whose end is held (a loop held by a write that never returns, a hand-over waiting for a
// worker that never finishes) would never end: a watcher thread gives it `answerWithin` of real
// time from the first signal to wind down, that is for the outermost of these to end, and else
// ends the process as the signal would have ended it. The user's book is safe then too: SQLite's
// journal rolls back what was half written, and the other files are written whole and renamed.
//
// One inside another is the same watch; the handlers before the outermost come back with its end.
class EndSignals {
public:
    static constexpr std::chrono::milliseconds kAnswerWithin { 5000 };

    explicit EndSignals(std::chrono::milliseconds answerWithin = kAnswerWithin);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Whether one of the signals came since the outermost was made: the run is to end.
    static bool received();
    // Readable once a signal came; -1 while none is watched for.
    static int descriptor();
};

} // namespace qk
