/*
 * Plays a recorded round again through playReplayTick, with no drawing, and compares the world
 * with what the recording holds: a checksum every REPLAY_CHECK_EVERY ticks and the score at the
 * end. The log echo and the effects are off only during the run and come back on whatever the
 * outcome. readReplayBytes also serves main, which reads a replay to watch through it.
 */
#include "app/replay_verify.h"

#include "core/log.h"
#include "game/game.h"
#include "game/new_round.h"
#include "game/replay_file.h"
#include "game/replay_watch.h"
#include "render/screen.h"
#include "resources/audio.h"
#include "world/checksum.h"
#include "world/world.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Three hours of the busiest play stay far below this.
static const long MAX_REPLAY_BYTES = 64L * 1024 * 1024;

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
        // Tested before the append, so bytes never grows past the limit.
        if ((long)(bytes.size() + n) > MAX_REPLAY_BYTES) {
            tooBig = true;
            break;
        }
        bytes.append(buffer, n);
    }
    // The error flag has to be read before fclose, which ends the stream's life.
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
    // From here an empty reason means the replay is usable; a version mismatch fills it just as a
    // failed read does.
    if (!reason.empty()) {
        out << path << ": cannot be read: " << reason << "\n";
        return 2;
    }

    setLogEcho(false);  // the one line below is the output
    silenceEffects(true);
    clearRound();
    beginRound(replay.seed);
    long divergence = -1;
    size_t checked = 0;
    for (size_t i = 0; i < replay.ticks.size() && divergence < 0; ++i) {
        playReplayTick(replay.ticks[i]);
        // With an interval of 50, the first comparison comes at i = 49, after 50 ticks, against
        // checksums[0]. The tick reported is that of the failed comparison, so the runs may have
        // parted up to an interval earlier.
        if ((i + 1) % REPLAY_CHECK_EVERY == 0 && worldChecksum() != replay.checksums[checked++])
            divergence = (long)(i + 1);
    }
    // Catches a different score that no checksum showed, such as one from the ticks after the last
    // comparison.
    if (divergence < 0 && world.score != replay.finalScore) divergence = (long)replay.ticks.size();
    clearRound();
    silenceEffects(false);
    setLogEcho(true);

    if (divergence >= 0) {
        out << path << ": diverges at tick " << divergence << "\n";
        return 1;
    }
    out << path << ": " << replay.ticks.size() << " ticks, score " << replay.finalScore
        << ": matches\n";
    return 0;
}
