#include "records/replay_record.h"

#include "core/leftover_temps.h"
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
// Whether the player did anything this round: a pedal, trigger or key held from
// the first tick, or any change from it (the aim alone follows a cursor at rest).
static bool touched = false;
static std::vector<float> firstFields;

static std::vector<float> fieldsOf(PlayCommand cmd) {
    std::vector<float> fields;
    forEachPlayField(cmd, [&fields](PlayFieldKind, auto& field) { fields.push_back((float)field); });
    return fields;
}

static bool holdsAnything(PlayCommand cmd) {
    bool held = false;
    forEachPlayField(cmd, [&held](PlayFieldKind kind, auto& field) {
        if (kind != PLAY_AIM && field) held = true;
    });
    return held;
}

static void noteTouch(const PlayCommand& cmd, bool first) {
    if (touched) return;
    if (first) {
        firstFields = fieldsOf(cmd);
        touched = holdsAnything(cmd);
    } else {
        touched = fieldsOf(cmd) != firstFields;
    }
}

void startRecording(uint32_t seed, const RoundSetup& setup) {
    current = Replay{};
    current.version = gameVersion;
    current.seed = seed;
    current.setup = setup;
    isRecording = true;
    touched = false;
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
    noteTouch(cmd, current.ticks.count == 0);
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

std::string numberedReplayName(long long number, const std::tm& when, int32_t score) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%04lld_", number);
    return prefix + replayFileName(when, score);
}

static bool allDigits(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

const size_t MOST_NUMBER_DIGITS = 12;

// A name as numberedReplayName or replayFileName writes it (number -1), with an
// optional "-N" after the score for two rounds ended in the same second.
static bool parseReplayName(std::string name, long long& number, std::string& stamp, long long& score) {
    number = -1;
    size_t lead = 0;
    while (lead < name.size() && name[lead] >= '0' && name[lead] <= '9') ++lead;
    if (lead > 0 && lead < name.size() && name[lead] == '_') {
        if (lead > MOST_NUMBER_DIGITS) return false;
        number = std::stoll(name.substr(0, lead));
        name.erase(0, lead + 1);
    }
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
    if (!allDigits(digits) || digits.size() > 12) return false;
    if (dash != std::string::npos) {
        const std::string n = rest.substr(dash + 1);
        if (!allDigits(n) || n.size() > 6) return false;
    }
    stamp = name.substr(0, 19);
    score = std::stoll(digits);
    return true;
}

std::vector<std::string> replaysToRemove(const std::vector<ReplayFileInfo>& files,
                                         const std::string& justWritten) {
    struct Entry {
        ReplayFileInfo file;
        long long number;  // -1 for a name of an older version
        std::string stamp;
        long long score;
    };
    std::vector<Entry> ours;
    for (const ReplayFileInfo& f : files) {
        Entry e{f, -1, "", 0};
        if (parseReplayName(f.name, e.number, e.stamp, e.score)) ours.push_back(e);
    }
    // Newest first: the file just written, then by the number the game gave it;
    // names of older versions, without one, then by the time each was written
    // (the clock may have been put back since the names were given), then by the
    // name for files of one moment.
    std::sort(ours.begin(), ours.end(), [&](const Entry& a, const Entry& b) {
        const bool aJust = a.file.name == justWritten, bJust = b.file.name == justWritten;
        if (aJust != bJust) return aJust;
        if (a.number != b.number) return a.number > b.number;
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

long long nextReplayNumber(const std::vector<std::string>& names) {
    long long largest = 0;
    for (const std::string& name : names) {
        long long number, score;
        std::string stamp;
        if (parseReplayName(name, number, stamp, score) && number > largest) largest = number;
    }
    return largest + 1;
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
    // Two copies writing at once may both take one number: their names still
    // differ (by time, score or a "-2"), and both count as the newest.
    std::vector<std::string> present;
    tryListFiles(replayFolder, present);
    const std::string name = numberedReplayName(nextReplayNumber(present), when, replay.roundScore);
    const std::string stem = replayFolder + "/" + name.substr(0, name.size() - std::strlen(".replay"));
    // Never over another file: two rounds of one second (two copies of the game) keep both.
    const std::string bytes = encodeReplay(replay);
    const std::string path = writeNewFileSafely(stem, ".replay", bytesWriter(bytes),
                                                "the replay could not be saved: " + replayFolder + "/" + name);
    if (path.empty()) return;
    logLine("Replay saved: " + path);
    pruneReplays(replayFolder, path.substr(replayFolder.size() + 1));
    // Another copy of the game may have crashed while writing one.
    removeLeftoverTemps(replayFolder);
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

void finishQuitRecording() {
    if (!isRecording) return;
    // As long as it was played: a slower round's steps add up to less than the time it took.
    const double played = current.ticks.time * 100.0 / current.setup.speedPercent;
    const double seconds = played / 60.0;
    if (!current.cut && (played < KEPT_ROUND_TIME || !touched)) {
        char line[128];
        std::snprintf(line, sizeof line, "Replay not kept: the round was quit after %.1f s of play%s", seconds,
                      touched ? "" : " without a key, button or move");
        logLine(line);
        dropRecording();
        return;
    }
    finishRecording();
}

void dropRecording() {
    isRecording = false;
    current = Replay{};
}
