#pragma once

// Every family of the engine's class-method service.
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDatabase.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFestivals.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalGanZhi.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalSolarTerms.h"
#include "engine/QKGlobalYearFestivals.h"
