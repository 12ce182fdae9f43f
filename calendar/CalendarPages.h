#pragma once

// Registers the month calendar's pages with the program's page registry.
void registerCalendarPages();
