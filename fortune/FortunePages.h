#pragma once

// Registers the zodiac, star-sign and dream pages (see pages/PageRegistry.h).
void registerFortunePages();
