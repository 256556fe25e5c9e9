/*
 * Gathers a round in memory tick by tick, then keeps it as lastReplay and writes it to
 * replayFolder, thinning out older files. startRecording comes first, then recordTick and
 * recordChecksum for each tick, and finishRecording or dropRecording ends it. While no recording
 * runs, the calls between do nothing.
 */
#include "game/replay_record.h"

#include "core/log.h"
#include "core/safe_file.h"
#include "render/screen.h"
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

void recordTick(double step, const TickCommand& cmd) {
    if (!isRecording || current.ticks.size() >= REPLAY_MAX_TICKS) return;
    ReplayTick t;
    t.step = step;
    t.cmd = gameplayOf(cmd);
    t.aspect = aspectRatio;
    current.ticks.push_back(t);
}

void recordChecksum() {
    // Zero ticks would also divide evenly by 60, so an empty recording is ruled out first.
    if (!isRecording || current.ticks.empty()) return;
    if (current.ticks.size() % REPLAY_CHECK_EVERY == 0) current.checksums.push_back(worldChecksum());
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
    // The shortest name is 28 characters: 19 of stamp, an underscore, one digit and the extension.
    // This keeps the fixed indexes below inside the string.
    if (name.size() < 19 + 2 + ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    // Each d stands for a digit and the rest must match exactly; whether the date exists is not
    // checked.
    const char* pattern = "dddd-dd-dd_dd-dd-dd_";
    for (size_t i = 0; i < 20; ++i) {
        const char c = name[i];
        if (pattern[i] == 'd' ? (c < '0' || c > '9') : c != pattern[i]) return false;
    }
    const std::string rest = name.substr(20, name.size() - 20 - ext.size());
    // "1500-2" splits into score 1500 and suffix 2; without a dash, all of it is the score.
    const size_t dash = rest.find('-');
    const std::string digits = rest.substr(0, dash);
    // Twelve digits at most, so stoll cannot overflow.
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

// Names that do not parse are skipped, so other files in the folder are never offered for removal.
std::vector<std::string> replaysToRemove(const std::vector<std::string>& names) {
    struct Entry {
        std::string name, stamp;
        long long score;
    };
    std::vector<Entry> ours;
    for (const std::string& n : names) {
        Entry e{n, "", 0};
        if (parseReplayName(n, e.stamp, e.score)) ours.push_back(e);
    }
    // Newest first: by the time in the name, then by name for rounds of one second.
    std::sort(ours.begin(), ours.end(), [](const Entry& a, const Entry& b) {
        if (a.stamp != b.stamp) return a.stamp > b.stamp;
        // For equal scores the longer suffix is the later one: "-10" must come before "-9", which
        // comparing text alone would reverse.
        if (a.name.size() != b.name.size()) return a.name.size() > b.name.size();
        return a.name > b.name;
    });
    // The strict comparison leaves the newest of equal scores as best.
    size_t best = 0;
    for (size_t i = 1; i < ours.size(); ++i)
        if (ours[i].score > ours[best].score) best = i;
    std::vector<std::string> remove;
    // The best round stays even when it is older than the newest REPLAYS_KEPT, so one more file
    // than that can remain.
    for (size_t i = REPLAYS_KEPT; i < ours.size(); ++i)
        if (i != best) remove.push_back(ours[i].name);
    return remove;
}

static void writeReplay(const Replay& replay) {
    if (replayFolder.empty()) return;
    // mkdir makes only the last folder of the path; one that already exists is fine.
    if (mkdir(replayFolder.c_str(), 0755) != 0 && errno != EEXIST) {
        logLine("Warning: the replay could not be saved: " + replayFolder + ": " + std::strerror(errno));
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    const std::string first = replayFileName(when, replay.finalScore);
    const std::string stem = first.substr(0, first.size() - std::strlen(".replay"));
    std::string name = first;
    for (int n = 2; fileExists(replayFolder + "/" + name) && n < 100; ++n)
        name = stem + "-" + std::to_string(n) + ".replay";
    const std::string path = replayFolder + "/" + name;
    // Older replays are removed only once the new one is written, so a failed save costs none of
    // them.
    if (!writeFileSafely(path, encodeReplay(replay), "the replay could not be saved: " + path)) return;
    logLine("Replay saved: " + path);
    for (const std::string& old : replaysToRemove(listFiles(replayFolder)))
        std::remove((replayFolder + "/" + old).c_str());
}

void finishRecording() {
    if (!isRecording) return;
    isRecording = false;
    // The score is read from the World here, so this must run before the round is cleared.
    current.finalScore = world.score;
    lastReplay = current;
    haveLastReplay = true;
    current = Replay{};
    // lastReplay is set before the write, so the round can be watched even if saving fails.
    writeReplay(lastReplay);
}

// The unfinished round is discarded, while lastReplay keeps the one finished before it.
void dropRecording() {
    isRecording = false;
    current = Replay{};
}
