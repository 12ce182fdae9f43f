#pragma once

namespace qk {

// While one lives, SIGTERM and SIGINT ask a headless run to end instead of ending the process on
// the spot: the run stops after the script's line in hand (a script read from a pipe or a
// terminal stops waiting for its next line) and leaves through the application's background, as a
// window's close and a window's SIGTERM make it leave, so what is handed over there (the widget's
// keys, the reminders) is handed over. A signal the process was started ignoring stays ignored.
// One inside another is the same watch; the handlers before the outermost come back with its end.
class EndSignals {
public:
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Whether one of the signals came since this one was made.
    static bool received();
    // Readable once a signal came; -1 while none is watched for.
    static int descriptor();
};

} // namespace qk
