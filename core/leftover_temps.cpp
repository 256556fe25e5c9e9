#include "core/leftover_temps.h"

#include "core/log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <sstream>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

long tempWriterPid(const std::string& name) {
    const std::string mark = ".partial-";
    const size_t at = name.rfind(mark);
    if (at == std::string::npos || at == 0) return -1;
    size_t end = at + mark.size();
    long pid = 0;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') {
        if (pid > (long)INT_MAX / 10) return -1;
        pid = pid * 10 + (name[end] - '0');
        ++end;
    }
    if (end == at + mark.size() || pid <= 0 || pid > INT_MAX) return -1;
    // Then nothing, or the extension the file was to have (one dot, no more).
    if (end < name.size() && (name[end] != '.' || name.find('.', end + 1) != std::string::npos))
        return -1;
    return pid;
}

// When the process now holding pid started, by the realtime clock; false when
// that cannot be read.
static bool processStart(long pid, double& startedAt) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return false;
    // The command's name, in parentheses, may hold spaces: fields count from after it.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    unsigned long long ticks = 0;
    // The state is the 3rd field, the start time the 22nd.
    for (int n = 3; n <= 22; ++n) {
        if (!(fields >> field)) return false;
        if (n == 22) ticks = std::strtoull(field.c_str(), nullptr, 10);
    }
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec sinceBoot, now;
    if (perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0 ||
        clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const double age = (sinceBoot.tv_sec + sinceBoot.tv_nsec * 1e-9) - (double)ticks / perSecond;
    startedAt = now.tv_sec + now.tv_nsec * 1e-9 - age;
    return true;
}

bool tempWriterGone(long pid, const timespec& modified) {
    if (pid <= 0 || pid > INT_MAX) return false;
    if (kill((pid_t)pid, 0) != 0 && errno == ESRCH) return true;
    // A minute's margin: the clock may have been set since the file was written,
    // and a copy of the game writing it now started before it wrote.
    double startedAt;
    return processStart(pid, startedAt) && startedAt > modified.tv_sec + 60.0;
}

void removeLeftoverTemps(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) names.push_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : names) {
        const long pid = tempWriterPid(name);
        if (pid < 0) continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!tempWriterGone(pid, st.st_mtim)) continue;
        if (unlink(path.c_str()) == 0) logLine("Removed a leftover temporary file: " + path);
    }
}
