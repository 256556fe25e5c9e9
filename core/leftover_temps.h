// A crash between writing a file and renaming it into place leaves its
// temporary file behind (a replay's can be megabytes). Each is named with its
// writer's process id (safeWriteTempPath), so one whose writer is gone can go.
#pragma once

#include <ctime>
#include <string>

// The writer's process id in a name safeWriteTempPath gives, or -1 for any other name.
long tempWriterPid(const std::string& name);

// Whether the writer of a temporary file last changed at `modified` is gone: no
// process has its id, or the one that has it started well after the file was
// last written (the id was given again). Where that cannot be told, it is not.
bool tempWriterGone(long pid, const timespec& modified);

// Removes the temporary files of folder whose writers are gone, with a line in
// the log for each; folders and links of such names stay, as do files of other
// copies of the game still running.
void removeLeftoverTemps(const std::string& folder);
