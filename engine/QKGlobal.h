#pragma once

// Every family of the engine's class-method service.
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDatabase.h"
#include "engine/QKGlobalSettings.h"
