#pragma once

#include "engine/tests/FestivalTestSupport.h"
#include "userdata/QKGlobalDatabase.h"

// A sandbox over the built bundle whose Documents hold a fresh copy of the seed user database,
// with the festival regions set per test.
class FestivalDatabaseTest : public FestivalRegionsTest {
protected:
    FestivalDatabaseTest() { qk::files::copy(builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath()); }
};
