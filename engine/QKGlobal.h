#pragma once

// Every family of the engine's class-method service.
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDatabase.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFestivals.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalYearFestivals.h"
