#pragma once

namespace qk {

// Sets up the process's heap for a program that draws full-screen pictures: called first thing in
// main, before the program allocates much.
void prepareHeap();

} // namespace qk
