#pragma once

// Registers the birth-time input, birth-chart and boy-or-girl pages (see pages/PageRegistry.h).
void registerBirthChartPages();
