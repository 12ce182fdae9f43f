#pragma once

// The X library's functions that the desktop host's selection reader calls, opened with the first
// window that runs on X11 (which has loaded it already): a headless run never loads it.
#include "platform/foundation/SharedLibrary.h"

#include <X11/Xlib.h>

namespace qk {

inline constinit SharedLibrary x11Library { QK_SONAME_X11 };

QK_LAZY_FUNCTION(x11Library, XCloseDisplay);
QK_LAZY_FUNCTION(x11Library, XConnectionNumber);
QK_LAZY_FUNCTION(x11Library, XConvertSelection);
QK_LAZY_FUNCTION(x11Library, XCreateSimpleWindow);
QK_LAZY_FUNCTION(x11Library, XDefaultRootWindow);
QK_LAZY_FUNCTION(x11Library, XDeleteProperty);
QK_LAZY_FUNCTION(x11Library, XDestroyWindow);
QK_LAZY_FUNCTION(x11Library, XDisplayString);
QK_LAZY_FUNCTION(x11Library, XFree);
QK_LAZY_FUNCTION(x11Library, XGetAtomName);
QK_LAZY_FUNCTION(x11Library, XGetSelectionOwner);
QK_LAZY_FUNCTION(x11Library, XGetWindowProperty);
QK_LAZY_FUNCTION(x11Library, XInternAtom);
QK_LAZY_FUNCTION(x11Library, XNextEvent);
QK_LAZY_FUNCTION(x11Library, XOpenDisplay);
QK_LAZY_FUNCTION(x11Library, XPending);
QK_LAZY_FUNCTION(x11Library, XSelectInput);
QK_LAZY_FUNCTION(x11Library, XSync);

} // namespace qk
