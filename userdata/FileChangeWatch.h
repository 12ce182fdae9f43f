#pragma once

#include <string>

// Whether anything may have happened to the file at a path since it was last looked at, known
// without touching the file: the kernel queues a note of every write, truncation, change of
// metadata or links of the file (by any process, through any of its names) and every creation,
// removal or renaming of an entry of that name in its folder, and asking only reads that queue.
// One queue serves the whole process.
//
// A caller arms a path right before it looks at the file, and may trust what it saw while
// `unchangedSince` says so. Where the kernel cannot watch (no watch left, a folder that cannot be
// watched, a path that is a symbolic link) arming fails and the caller looks every time.
namespace FileChangeWatch {

// Clears the path's mark and watches the file and its folder from now on. False when it cannot
// watch them; `unchangedSince` then stays false.
bool arm(const std::string& path);

// True when nothing happened to the file or its entry since the path was last armed.
bool unchangedSince(const std::string& path);

} // namespace FileChangeWatch
