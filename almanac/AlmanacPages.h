#pragma once

// Registers the almanac's pages with the program's page registry (pages/PageRegistry.h).
void registerAlmanacPages();
