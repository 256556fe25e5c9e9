#include "game/game_enter.h"

#include "core/log.h"
#include "input/firing.h"
#include "records/replay_record.h"
#include "records/replay_watch.h"
#include "records/round_score.h"
#include "resources/audio.h"
#include "rules/round.h"
#include "screens/scenery.h"
#include "screens/screens.h"
#include "screens/score_notice.h"
#include "world/world.h"

#include <string>

// The scenery joins the render list before the tank's sprites.
// Its level and speed are fixed here: Options changed meanwhile reach the next one.
static void startRound(uint32_t seed) {
    releaseFiring(firingLatch);  // a round starts with nothing firing
    addRoundScenery();
    beginRound(seed, nextRoundSetup);
    showBestOfLevel(world.setup.level);
    resetRoundTime();
    startRecording(seed, world.setup);
}

void gameEnter() {
    clearScoreNotice();
    startRound(firstRoundSeed());
    playMusic("Data/Musics/Track1.ogg");
    setMusicGain(1.0f);
}

void startNewRound() {
    const int32_t lastScore = world.score;
    clearRoundScreens();
    clearRound();
    clearScoreNotice();
    startRound(newRoundSeed());
    logLine("New round after a score of " + std::to_string(lastScore));
}

void watchRound(const Replay& replay) {
    startWatching(replay);
    clearRoundScreens();
    clearRound();
    addRoundScenery();
    beginRound(replay.seed, replay.setup);
    showBestOfLevel(replay.setup.level);
}
