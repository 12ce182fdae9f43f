#pragma once

// Registers the month calendar's pages with the program's page registry: the day page and
// the two screens of the auspicious-day search.
void registerCalendarPages();
