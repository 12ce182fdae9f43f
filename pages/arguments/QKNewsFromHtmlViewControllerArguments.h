#pragma once

// The web page's arguments now live beside the page; this name stays for openers that still
// include it from here.
#include "festivals/QKNewsFromHtmlViewControllerArguments.h"
