#pragma once

namespace qk {

// Sets up the process's heap for a program that draws full-screen pictures: called first thing in
// main, before the program allocates much. With QK_HEAP=plain in the environment it leaves the
// heap as the C library sets it up (bench/FirstVisits.cpp sets the two side by side). GLib's small
// objects come from this heap too (see Heap.cpp), in a program that links GLib.
void prepareHeap();

// Hands the heap's free memory back to the system: for after a large piece of work (the layout of
// a long text) has gone, whose memory the heap would otherwise keep for the next use.
void returnFreedMemory();

} // namespace qk
