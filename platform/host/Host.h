#pragma once

#include "platform/host/HeadlessHost.h"

namespace qk {

// A program's main: reads the host options, then runs the application headless (with
// --headless or --script) or in a desktop window. Returns the process's exit code.
int runApplication(int argc, char** argv, DelegateFactory factory);

// The desktop window: the screen at its point size, drawn at the options' scale; the mouse is
// the finger, the keyboard types into the keyboard stand-in; runs on the real clock (shifted to
// --date when given). The window's close, Ctrl+Q and Ctrl+W end the program (asking first where
// a page holds typed text), as do SIGTERM, SIGINT and SIGHUP (without asking; EndSignals); every
// end, --quit-after's too, sends the application to the background first and waits (in real time,
// bounded) for the work its background handed to the worker pool to come back and be done.
int runDesktop(const HostOptions& options, DelegateFactory factory);

} // namespace qk
