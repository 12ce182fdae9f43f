#pragma once

// The greeting texts page is built: its arguments live beside it.
#include "festivals/SMSBlessingViewControllerArguments.h"
