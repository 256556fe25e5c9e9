#include "screens/name_entry.h"

#include "core/translate.h"
#include "records/round_score.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/textdraw.h"
#include "screens/game_over_layout.h"
#include "screens/score_notice.h"

#include <allegro5/allegro_font.h>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

static bool active = false;
static std::string typed;
static std::string lastName;  // given this run

static std::string loginName() {
    if (const char* user = std::getenv("USER"))
        if (*user) return user;
    if (const passwd* pw = getpwuid(getuid()))
        if (pw->pw_name && *pw->pw_name) return pw->pw_name;
    return "Player";
}

std::string defaultPlayerName() {
    if (!lastName.empty()) return lastName;
    // The newest round with a name, from an earlier run.
    std::string newest, name;
    for (const ScoreEntry& e : scoreTable.entries)
        if (!e.name.empty() && e.date >= newest) {
            newest = e.date;
            name = e.name;
        }
    return cleanScoreName(name.empty() ? loginName() : name);
}

void beginNameEntry() {
    active = lastRoundRank >= 0;
    typed = defaultPlayerName();
    if (active) showScoreNotice(renameLastRound(typed));
}

bool nameEntryActive() { return active; }

static void confirm() {
    active = false;
    lastName = typed;
    showScoreNotice(renameLastRound(typed));
}

TickCommand takeNameInput(const TickCommand& cmd) {
    if (!active) return cmd;
    TickCommand out = cmd;
    for (int i = 0; i < cmd.keys.backspaces; ++i) typed = withoutLastCharacter(typed);
    for (int i = 0; i < cmd.keys.typedCount; ++i)
        if (utf8Length(typed) < SCORE_NAME_MAX) typed = cleanScoreName(typed + utf8Of(cmd.keys.typed[i]));
    out.pause = out.mute = out.playAgain = out.watchReplay = false;
    out.replaySkip = out.replayFast = false;
    // A letter bound to quit, switch the display or save the picture is a letter
    // here; Escape, F11 and F12 still act.
    if (cmd.byTextOnly[ACTION_QUIT]) out.quit = false;
    if (cmd.byTextOnly[ACTION_FULL_SCREEN]) out.fullScreen = false;
    if (cmd.byTextOnly[ACTION_SAVE_PICTURE]) out.savePicture = false;
    if (cmd.menuChoose) confirm();
    return out;
}

void keepTypedName() {
    if (active) confirm();
}

void drawNameEntry(GFont* font, int W, float room) {
    if (!active) return;
    // A caret that blinks twice a second; the size is the one with the caret shown.
    const bool caret = (int)(al_get_time() * 4) % 2 == 0;
    const std::string line = tr(NAME_PROMPT) + typed + "_" + "   (Enter)";
    const int size = sizeToFit(font, line, (int)toDisplayY(30), room);
    drawOutlinedText(font, tr(NAME_PROMPT) + typed + (caret ? "_" : " ") + "   (Enter)", W / 2,
                     toDisplayY(GAME_OVER_NAME_Y), size, ALLEGRO_ALIGN_CENTRE,
                     ALLEGRO_COLOR{1, 0.85f, 0.25f, 1});
}
