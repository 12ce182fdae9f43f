#pragma once

// Registers the month calendar's pages with the program's page registry: the day page.
void registerCalendarPages();
