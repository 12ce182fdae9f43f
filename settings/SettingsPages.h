#pragma once

// Registers the settings pages with the page registry.
void registerSettingsPages();
