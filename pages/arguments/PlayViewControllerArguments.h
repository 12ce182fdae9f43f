#pragma once

#include <string>

// The recording the player plays: its file name inside Documents/RecordFiles.
struct PlayViewControllerArguments {
    std::string currentRecordFile;
};
