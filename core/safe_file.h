// Replacing a file so that a crash or a full disk never leaves half of it:
// the new contents go to a temporary file in the same folder, are flushed to
// the disk, and only then renamed over the old file.
#pragma once

#include <functional>
#include <string>

// Writes bytes to path. On failure the old file (if any) is untouched, no
// temporary file is left behind, and the result is false.
bool writeFileSafely(const std::string& path, const std::string& bytes);

// The same with a writer of its own (a picture saver, for one): it is given the
// temporary path, which keeps path's extension, and returns whether it wrote it.
bool writeFileSafelyWith(const std::string& path,
                         const std::function<bool(const std::string& tempPath)>& writer);

// The temporary name used for path: beside it, with the same extension.
std::string safeWriteTempPath(const std::string& path);
