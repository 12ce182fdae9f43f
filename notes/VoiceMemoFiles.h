#pragma once

#include "platform/device/AudioRecorder.h"

#include <string>

// The files of voice memos: their sound format and their names. A memo lists its recordings by
// file name, each followed by ";", so a name never holds ";" or "/", never starts with a dot,
// and never takes the name of a recording already there.
namespace VoiceMemoFiles {

// Linear PCM, 44,100 Hz, 2 channels, 16-bit big-endian integers in a Core Audio file.
qk::RecordingSettings settings();

// The typed name without "/" and ";" and without leading dots; empty when nothing is left.
std::string safeName(const std::string& typed);
// The file name of a new recording in `folder`: "<name>.caf" for the safe form of the typed
// name, else for the date and time "yyyyMMddHHmmss" of `now`; with "-2", "-3"… before the
// extension when a file of that name is there already.
std::string newFileName(const std::string& folder, const std::string& typed, double now);

// The time texts of the recorder and the player: "%02d:%02d" of whole minutes and seconds.
std::string minutesAndSeconds(double seconds);

} // namespace VoiceMemoFiles
