#pragma once

// Registers the weather pages (weather page, cities, forecasts, warnings, air quality, car-plate
// restrictions) with the program's page registry (pages/PageRegistry.h).
void registerWeatherPages();
