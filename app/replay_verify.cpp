/*
 * Plays a recorded round through the game's own rules and compares it with what the recording
 * kept: a world checksum every REPLAY_CHECK_EVERY ticks, and the score at the end. The bytes are
 * read, decoded into a Replay, and its ticks fed one by one to playReplayTick. The run works on
 * the one shared world, so it clears the round before and after itself. verifyReplayFile does not
 * look at the data folder; a caller asks missingRoundData first.
 */
#include "app/replay_verify.h"

#include "anim/animation.h"
#include "core/log.h"
#include "core/regular_file.h"
#include "records/replay_file.h"
#include "records/replay_watch.h"
#include "render/screen.h"
#include "resources/audio.h"
#include "resources/data_manifest.h"
#include "resources/listfiles.h"
#include "rules/round.h"
#include "screens/play_again.h"
#include "world/checksum.h"
#include "world/world.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool readReplayBytes(const std::string& path, std::string& bytes, std::string& reason) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        reason = std::strerror(errno);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    size_t n;
    bool tooBig = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        // Tested before the append, so bytes never grows past REPLAY_MAX_BYTES; a file of exactly
        // that size passes.
        if (bytes.size() + n > REPLAY_MAX_BYTES) {
            tooBig = true;
            break;
        }
        bytes.append(buffer, n);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // has to be asked before fclose.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (tooBig) reason = "sizes out of bounds";
    if (failed) reason = "read error";
    return !tooBig && !failed;
}

int verifyReplayFile(const std::string& path, const std::string& version, std::ostream& out) {
    std::string bytes, reason;
    Replay replay;
    if (readReplayBytes(path, bytes, reason) && decodeReplay(bytes, replay, reason) &&
        replay.version != version)
        reason = "recorded by vornheld " + replay.version.substr(0, 20) + ", this is " + version;
    // A replay of another version fills reason too, though it was read and decoded.
    if (!reason.empty()) {
        out << path << ": cannot be read: " << reason << "\n";
        return 2;
    }

    setLogEcho(false);  // the one line below is the output
    silenceEffects(true);
    clearRound();
    beginRound(replay.seed, replay.setup);
    long divergence = -1;
    size_t checked = 0;
    ReplayCursor cursor = replayCursor(replay.ticks);
    ReplayTick tick;
    for (long i = 1; divergence < 0 && nextTick(cursor, tick); ++i) {
        playReplayTick(tick);
        // i starts at 1, so the first comparison comes after REPLAY_CHECK_EVERY ticks. The tick
        // reported is the one where the check noticed; the worlds may have parted at any tick
        // since the check before.
        if (i % REPLAY_CHECK_EVERY == 0 && worldChecksum() != replay.checksums[checked++]) divergence = i;
    }
    // A cut replay ends at its last recorded tick: that tick's score is the one to match.
    if (divergence < 0 && world.score != replay.finalScore) divergence = (long)replay.ticks.count;
    clearRound();
    silenceEffects(false);
    setLogEcho(true);

    if (divergence >= 0) {
        out << path << ": diverges at tick " << divergence << "\n";
        return 1;
    }
    out << path << ": " << replay.ticks.count << " ticks, score " << replay.finalScore
        << ": matches\n";
    return 0;
}

std::vector<std::string> missingRoundData() {
    std::vector<std::string> missing;
    for (const DataFile& entry : dataManifest()) {
        if (entry.kind != DATA_ANIMATIONS) continue;
        const std::string file = entry.path + "/animations.txt";
        RegularFile why;
        if (!isRegularFile(file, &why)) {
            missing.push_back(file + ": " + refusalText(why));
            continue;
        }
        const AnimationDescription d = readAnimationDescription(entry.path);
        if (!d.failure.empty()) missing.push_back(file + ": cannot be read");
        // Runs after a failed read too, so one animation set can add several lines.
        for (const AnimationLine& l : d.animations)
            if (!isDirectory(entry.path + "/" + l.name))
                missing.push_back(entry.path + "/" + l.name + ": frame folder missing");
    }
    return missing;
}
