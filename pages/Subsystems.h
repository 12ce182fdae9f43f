#pragma once

// Each subsystem's one registration function: it registers the subsystem's pages with the page
// registry (pages/PageRegistry.h) and its calls with SubsystemCalls. The program calls every one
// of them once at start-up; a test calls those of the subsystems whose real pages it opens and
// links their libraries, without including a header of theirs.

// The almanac's pages.
void registerAlmanacPages();
// The birth-time input, birth-chart and boy-or-girl pages.
void registerBirthChartPages();
// The month calendar's pages: the day page, the lunar date wheels and the two screens of the
// auspicious-day search.
void registerCalendarPages();
// The festival pages.
void registerFestivalPages();
// The zodiac, star-sign and dream pages, and the fate page of a birth chart.
void registerFortunePages();
// The information pages (the information page and its cards).
void registerInfoPages();
// The memo book's calls (the reminder notifications and today's reminder lists, which the
// application delegate and every memo write call) and its pages (the memo list, the memo editor
// and its pickers, the memo search).
void registerMemoBook();
// The notes pages (records, cards, notes list, categories, voice memos).
void registerNotesPages();
// The settings pages.
void registerSettingsPages();
// The tools page and the pages it owns.
void registerToolsPages();
// The weather pages (weather page, cities, forecasts, warnings, air quality, car-plate
// restrictions).
void registerWeatherPages();
