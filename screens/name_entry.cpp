#include "screens/name_entry.h"

#include "core/translate.h"
#include "input/device_in_hand.h"
#include "records/round_score.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/textdraw.h"
#include "screens/game_over_layout.h"
#include "screens/pad_prompts.h"
#include "screens/score_notice.h"

#include <allegro5/allegro_font.h>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

static bool active = false;
static std::string typed;
static std::string lastName;  // given this run
// Pressed since the entry opened: only such a key's repeat types. The key that
// drove the tank into its end is still held, and types nothing.
static bool pressedSinceOpen[ALLEGRO_KEY_MAX];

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
    for (bool& pressed : pressedSinceOpen) pressed = false;
    typed = defaultPlayerName();
    if (active) showScoreNotice(renameLastRound(typed));
}

bool nameEntryActive() { return active; }

static void confirm() {
    active = false;
    lastName = typed;
    showScoreNotice(renameLastRound(typed));
}

static bool typedSinceOpen(const TextEvent& e) {
    if (e.keycode <= 0 || e.keycode >= ALLEGRO_KEY_MAX) return !e.repeat;
    if (!e.repeat) pressedSinceOpen[e.keycode] = true;
    return pressedSinceOpen[e.keycode];
}

static void applyText(const TextEvent& e) {
    switch (e.kind) {
        case TEXT_CHARACTER:
            if (utf8Length(typed) < SCORE_NAME_MAX) typed = cleanScoreName(typed + utf8Of(e.codePoint));
            break;
        case TEXT_BACKSPACE: typed = withoutLastCharacter(typed); break;
        case TEXT_ENTER: confirm(); break;
    }
}

TickCommand takeNameInput(const TickCommand& cmd) {
    if (!active) return cmd;
    TickCommand out = cmd;
    // In the order typed: what comes after Enter is not part of the name.
    for (int i = 0; i < cmd.keys.textCount && active; ++i)
        if (typedSinceOpen(cmd.keys.text[i])) applyText(cmd.keys.text[i]);
    // A letter bound to quit, switch the display or save the picture is a letter
    // here; Escape, F11 and F12 still act.
    for (int a = 0; a < ACTION_COUNT; ++a) {
        bool* flag = interfaceFlag(out, a);
        const NameEntryRule rule = ACTIONS[a].nameEntry;
        if (flag && (rule == NAME_ENTRY_HOLDS || (rule == NAME_ENTRY_HOLDS_TYPED && cmd.byTextOnly[a])))
            *flag = false;
    }
    // Enter is taken from the text, in its place; the sampled one may come a tick early.
    if (cmd.chooseByPad && active) confirm();
    return out;
}

void keepTypedName() {
    if (active) confirm();
}

Prompt nameConfirmPrompt() {
    return padInHand() ? padNameConfirm() : wordsPrompt(std::string("   (") + tr("Enter") + ")");
}

void drawNameEntry(GFont* font, int W, float room) {
    if (!active) return;
    // A caret that blinks twice a second; the size is the one with the caret shown.
    const bool caret = (int)(al_get_time() * 4) % 2 == 0;
    const Prompt key = nameConfirmPrompt();
    const Prompt line = joined(wordsPrompt(tr(NAME_PROMPT) + typed + "_"), key);
    const int size = promptSizeToFit(font, line, (int)toDisplayY(30), room);
    drawOutlinedPrompt(font, joined(wordsPrompt(tr(NAME_PROMPT) + typed + (caret ? "_" : " ")), key), W / 2,
                       toDisplayY(GAME_OVER_NAME_Y), size, ALLEGRO_ALIGN_CENTRE,
                       ALLEGRO_COLOR{1, 0.85f, 0.25f, 1});
}
