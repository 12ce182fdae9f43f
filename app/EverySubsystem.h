#pragma once

// Every subsystem registers its pages and its calls here, once, before the application launches
// (see pages/PageRegistry.h). Built into the program, the one target that links them all, and into
// the tests that run the whole program.
void registerEverySubsystem();
