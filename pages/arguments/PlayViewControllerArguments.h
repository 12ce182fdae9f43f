#pragma once

#include "platform/graphics/UsersText.h"

// The recording the player plays: its file name inside Documents/RecordFiles.
struct PlayViewControllerArguments {
    qk::UsersText currentRecordFile;
};
