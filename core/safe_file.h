// Every file the game writes for the player (Settings.ini, Scores.txt, replays,
// pictures) goes through here, so that a crash or a full disk never leaves half
// of one: the new contents go to a temporary file in the same folder, are flushed
// to the disk, and only then renamed into place. The temporary file is made new
// (never a name that is taken, never through a link put there: its name is easy
// to guess) and only it is ever removed. The player's own arrangements
// stand: a link is followed to the file it names, the file keeps its permissions,
// and a file marked read-only is left alone.
#pragma once

#include <functional>
#include <string>

using FileWriter = std::function<bool(const std::string& tempPath)>;

// A writer of these bytes (which must outlive it). No bytes at all are nothing
// written to writeFileSafelyWith: writeFileSafely writes an empty file.
FileWriter bytesWriter(const std::string& bytes);

// Writes bytes to path. On failure the old file (if any) is untouched, no
// temporary file is left behind, `warning` goes to the log as the one
// "Warning: " line of the failure, and the result is false. A file the player
// cannot write, or whose owner's write bit is off, is refused the same way.
bool writeFileSafely(const std::string& path, const std::string& bytes, const std::string& warning);

// The same with a writer of its own (a picture saver, for one): it is given the
// temporary path, which keeps path's extension, where an empty file already made
// for it stands, and returns whether it wrote it. A file it leaves empty, or a
// name that no longer holds that file when it returns, fails the write.
bool writeFileSafelyWith(const std::string& path, const FileWriter& writer,
                         const std::string& warning);

// A new file that never replaces one: stem + ext, or stem + "-2" + ext and on
// while a name is taken (by a file, a folder or a link), up to "-999". Returns
// the path written, or "" after the warning.
std::string writeNewFileSafely(const std::string& stem, const std::string& ext,
                               const FileWriter& writer, const std::string& warning);

// The temporary name tried first for path: beside it, with the same extension;
// attempt 1 and on are the names tried after while those are taken.
std::string safeWriteTempPath(const std::string& path, int attempt = 0);

// The file path leads to through symbolic links (relative ones from the link's
// own folder), whether or not that file exists yet; path itself when it is no link.
std::string followLinks(const std::string& path);
