#pragma once

// The record editor is built: its arguments live beside it. Openers include that header.
#include "notes/QKDiaryEditViewControllerArguments.h"
