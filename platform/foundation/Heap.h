#pragma once

namespace qk {

// Sets up the process's heap for a program that draws full-screen pictures: called first thing in
// main, before the program allocates much. With QK_HEAP=plain in the environment it leaves the
// heap as the C library sets it up (bench/FirstVisits.cpp sets the two side by side).
void prepareHeap();

} // namespace qk
