#pragma once

// The description page's arguments now live beside the page; this name stays for openers that
// still include it from here.
#include "festivals/QKFestivalDescViewControllerArguments.h"
