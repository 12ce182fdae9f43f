#pragma once

// Registers the tools page and the pages it owns (see pages/PageRegistry.h).
void registerToolsPages();
