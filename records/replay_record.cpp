#include "records/replay_record.h"

#include "core/log.h"
#include "core/safe_file.h"
#include "resources/listfiles.h"
#include "world/checksum.h"
#include "world/world.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

std::string gameVersion = "unknown";
std::string replayFolder;
Replay lastReplay;
bool haveLastReplay = false;

static Replay current;
static bool isRecording = false;

void startRecording(uint32_t seed) {
    current = Replay{};
    current.version = gameVersion;
    current.seed = seed;
    isRecording = true;
}

bool recording() { return isRecording; }

void recordTick(double step, const PlayCommand& cmd, float fieldAspect) {
    if (!isRecording || current.cut) return;
    if (!replayHasRoom(current)) {
        // The file ends whole at the tick before: its checksums and score are that tick's.
        current.cut = true;
        current.finalScore = world.score;
        logLine("Recording stopped after " + std::to_string(current.ticks.count) +
                " ticks; the round goes on unrecorded");
        return;
    }
    ReplayTick t;
    t.step = step;
    t.cmd = cmd;
    t.aspect = fieldAspect;
    appendTick(current.ticks, t);
}

void recordChecksum() {
    if (!isRecording || current.cut || current.ticks.count == 0) return;
    // One for every 60 recorded ticks, however often this is called.
    const uint32_t count = current.ticks.count;
    if (count % REPLAY_CHECK_EVERY == 0 && current.checksums.size() < count / REPLAY_CHECK_EVERY)
        current.checksums.push_back(worldChecksum());
}

std::string replayFileName(const std::tm& when, int32_t score) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &when);
    return std::string(stamp) + "_" + std::to_string(score) + ".replay";
}

// A name as replayFileName writes it, with an optional "-N" after the score for
// two rounds ended in the same second.
static bool parseReplayName(const std::string& name, std::string& stamp, long long& score) {
    const std::string ext = ".replay";
    if (name.size() < 19 + 2 + ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    const char* pattern = "dddd-dd-dd_dd-dd-dd_";
    for (size_t i = 0; i < 20; ++i) {
        const char c = name[i];
        if (pattern[i] == 'd' ? (c < '0' || c > '9') : c != pattern[i]) return false;
    }
    const std::string rest = name.substr(20, name.size() - 20 - ext.size());
    const size_t dash = rest.find('-');
    const std::string digits = rest.substr(0, dash);
    if (digits.empty() || digits.size() > 12) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    if (dash != std::string::npos) {
        const std::string n = rest.substr(dash + 1);
        if (n.empty() || n.size() > 6) return false;
        for (char c : n)
            if (c < '0' || c > '9') return false;
    }
    stamp = name.substr(0, 19);
    score = std::stoll(digits);
    return true;
}

std::vector<std::string> replaysToRemove(const std::vector<ReplayFileInfo>& files,
                                         const std::string& justWritten) {
    struct Entry {
        ReplayFileInfo file;
        std::string stamp;
        long long score;
    };
    std::vector<Entry> ours;
    for (const ReplayFileInfo& f : files) {
        Entry e{f, "", 0};
        if (parseReplayName(f.name, e.stamp, e.score)) ours.push_back(e);
    }
    // Newest first: the file just written, then by the time each was written (the
    // clock may have been put back since the names were given), then by the name
    // for files of one moment.
    std::sort(ours.begin(), ours.end(), [&](const Entry& a, const Entry& b) {
        const bool aJust = a.file.name == justWritten, bJust = b.file.name == justWritten;
        if (aJust != bJust) return aJust;
        if (a.file.modified != b.file.modified) return a.file.modified > b.file.modified;
        if (a.stamp != b.stamp) return a.stamp > b.stamp;
        if (a.file.name.size() != b.file.name.size()) return a.file.name.size() > b.file.name.size();
        return a.file.name > b.file.name;
    });
    size_t best = 0;
    for (size_t i = 1; i < ours.size(); ++i)
        if (ours[i].score > ours[best].score) best = i;
    std::vector<std::string> remove;
    for (size_t i = REPLAYS_KEPT; i < ours.size(); ++i)
        if (i != best) remove.push_back(ours[i].file.name);
    return remove;
}

void pruneReplays(const std::string& folder, const std::string& justWritten) {
    std::vector<std::string> names;
    if (!tryListFiles(folder, names)) {
        logLine("Warning: " + folder + " could not be listed; its old replays stay.");
        return;
    }
    std::vector<ReplayFileInfo> files;
    for (const std::string& name : names) {
        struct stat st;
        if (stat((folder + "/" + name).c_str(), &st) != 0) continue;  // gone meanwhile
        files.push_back({name, (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec});
    }
    for (const std::string& old : replaysToRemove(files, justWritten))
        std::remove((folder + "/" + old).c_str());
}

static void writeReplay(const Replay& replay) {
    if (replayFolder.empty()) return;
    if (mkdir(replayFolder.c_str(), 0755) != 0 && errno != EEXIST) {
        logLine("Warning: the replay could not be saved: " + replayFolder + ": " + std::strerror(errno));
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    const std::string name = replayFileName(when, replay.roundScore);
    const std::string stem = replayFolder + "/" + name.substr(0, name.size() - std::strlen(".replay"));
    // Never over another file: two rounds of one second (two copies of the game) keep both.
    const std::string bytes = encodeReplay(replay);
    const std::string path = writeNewFileSafely(stem, ".replay", bytesWriter(bytes),
                                                "the replay could not be saved: " + replayFolder + "/" + name);
    if (path.empty()) return;
    logLine("Replay saved: " + path);
    pruneReplays(replayFolder, path.substr(replayFolder.size() + 1));
}

void finishRecording() {
    if (!isRecording) return;
    isRecording = false;
    current.roundScore = world.score;
    if (!current.cut) current.finalScore = world.score;
    lastReplay = std::move(current);
    haveLastReplay = true;
    current = Replay{};
    writeReplay(lastReplay);
}

void dropRecording() {
    isRecording = false;
    current = Replay{};
}
