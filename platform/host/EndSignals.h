#pragma once

#include <chrono>

namespace qk {

// While one lives, SIGTERM, SIGINT and SIGHUP ask the run to end instead of ending the process on
// the spot: a headless run stops after the script's line in hand (a script read from a pipe or a
// terminal stops waiting for its next line), a window's loop stops at its next pass, and either
// leaves through the application's background, so what is handed over there (the widget's keys,
// the reminders) is handed over. A signal the process was started ignoring stays ignored.
//
// A loop that is held (a write that never returns) would never hear the request: a watcher thread
// asks the main loop for an answer, and when none comes within `answerWithin` of real time the
// process ends as the signal would have ended it. The user's book is safe then too: SQLite's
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

    // Whether one of the signals came since this one was made. Asked on the main thread, it is the
    // loop's answer: the run has heard the request and ends by itself.
    static bool received();
    // Readable once a signal came; -1 while none is watched for.
    static int descriptor();
};

} // namespace qk
