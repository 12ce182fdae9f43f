#pragma once

// Registers the recommended-apps wall with the page registry.
void registerWallPages();

// Registers the about page, which the settings list opens.
void registerAboutPage();
