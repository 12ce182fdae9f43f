#pragma once

// Registers the recommended-apps wall with the page registry.
void registerWallPages();
