#pragma once

// Registers the festival pages with the program's page registry (pages/PageRegistry.h).
void registerFestivalPages();
