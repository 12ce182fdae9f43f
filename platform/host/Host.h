#pragma once

#include "platform/host/HeadlessHost.h"

namespace qk {

// A program's main: reads the host options, then runs the application headless (with
// --headless or --script) or in a desktop window. Returns the process's exit code.
int runApplication(int argc, char** argv, DelegateFactory factory);

// The desktop window: the screen at its point size, drawn at the options' scale; the mouse is
// the finger, the keyboard types into the keyboard stand-in; runs on the real clock (shifted to
// --date when given). Closing the window sends the application to the background and quits.
int runDesktop(const HostOptions& options, DelegateFactory factory);

} // namespace qk
