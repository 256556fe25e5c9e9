/*
 * Holds the table of what the player can do, with the inputs each action starts out with, and
 * decides which two actions may sit on the same input. Sharing is settled by group, not by action:
 * a row names its group, and a short list of group pairs says which of them go together. The table
 * is constant data, and the check reads only the share column of whichever table it is given, so
 * the answer depends on neither the inputs bound at the moment nor the state of the round.
 */
#include "input/actions.h"

#include "core/translate.h"
#include "input/input.h"

#include <allegro5/allegro.h>

// A row is found by its position, as actionsMayShare does with table[first], so the rows must
// stand in the order of the ids they carry; a row moved on its own would lend its group to another
// action. ACTION_COUNT fixes the size: a row too many does not compile, while a missing one leaves
// a zeroed row at the end. Three defaults stand in two rows, and the groups allow each: pad X
// (Boost, ReplayFast), the right shoulder (NextWeapon, ReplaySkip) and Start (Pause, PlayAgain).
// Enter also occurs twice, but FullScreen pairs it with Alt.
const ActionRow ACTIONS[ACTION_COUNT] = {
    {ACTION_THROTTLE,                                           // id
     "Throttle",                                                // name
     N_("Throttle"),                                            // words
     {{ALLEGRO_KEY_W}, {INPUT_SLOT_PAD_UP, 0, true}},           // defaults
     true,                                                      // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_REVERSE,                                            // id
     "Reverse",                                                 // name
     N_("Reverse"),                                             // words
     {{ALLEGRO_KEY_S}, {INPUT_SLOT_PAD_DOWN, 0, true}},         // defaults
     true,                                                      // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_STEER_LEFT,                                         // id
     "SteerLeft",                                               // name
     N_("Steer left"),                                          // words
     {{ALLEGRO_KEY_A}, {INPUT_SLOT_PAD_LEFT, 0, true}},         // defaults
     true,                                                      // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_STEER_RIGHT,                                        // id
     "SteerRight",                                              // name
     N_("Steer right"),                                         // words
     {{ALLEGRO_KEY_D}, {INPUT_SLOT_PAD_RIGHT, 0, true}},        // defaults
     true,                                                      // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_BOOST,                                              // id
     "Boost",                                                   // name
     N_("Boost"),                                               // words
     {{ALLEGRO_KEY_LSHIFT},                                     // defaults
      {INPUT_SLOT_PAD_LEFT_STICK, 0, true},
      {INPUT_SLOT_PAD_X, 0, true}},
     true,                                                      // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_FIRE_GUN,                                           // id
     "FireGun",                                                 // name
     N_("Fire machine gun"),                                    // words
     {{INPUT_SLOT_MOUSE1},                                      // defaults
      {INPUT_SLOT_PAD_LEFT_TRIGGER, 0, true},
      {INPUT_SLOT_PAD_A, 0, true}},
     true,                                                      // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_FIRE_WEAPON,                                        // id
     "FireWeapon",                                              // name
     N_("Fire weapon"),                                         // words
     {{INPUT_SLOT_MOUSE2}, {INPUT_SLOT_PAD_RIGHT_TRIGGER, 0, true}},  // defaults
     true,                                                      // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_PREVIOUS_WEAPON,                                    // id
     "PreviousWeapon",                                          // name
     N_("Previous weapon"),                                     // words
     {{ALLEGRO_KEY_LCTRL},                                      // defaults
      {INPUT_SLOT_WHEEL_DOWN},
      {INPUT_SLOT_PAD_LEFT_SHOULDER, 0, true}},
     false,                                                     // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_NEXT_WEAPON,                                        // id
     "NextWeapon",                                              // name
     N_("Next weapon"),                                         // words
     {{ALLEGRO_KEY_ALT},                                        // defaults
      {INPUT_SLOT_WHEEL_UP},
      {INPUT_SLOT_PAD_RIGHT_SHOULDER, 0, true}},
     false,                                                     // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_WEAPON_1,                                           // id
     "Weapon1",                                                 // name
     N_("Weapon 1"),                                            // words
     {{ALLEGRO_KEY_1}},                                         // defaults
     false,                                                     // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_WEAPON_2,                                           // id
     "Weapon2",                                                 // name
     N_("Weapon 2"),                                            // words
     {{ALLEGRO_KEY_2}},                                         // defaults
     false,                                                     // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_WEAPON_3,                                           // id
     "Weapon3",                                                 // name
     N_("Weapon 3"),                                            // words
     {{ALLEGRO_KEY_3}},                                         // defaults
     false,                                                     // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_WEAPON_4,                                           // id
     "Weapon4",                                                 // name
     N_("Weapon 4"),                                            // words
     {{ALLEGRO_KEY_4}},                                         // defaults
     false,                                                     // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_WEAPON_5,                                           // id
     "Weapon5",                                                 // name
     N_("Weapon 5"),                                            // words
     {{ALLEGRO_KEY_5}},                                         // defaults
     false,                                                     // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_WEAPON_6,                                           // id
     "Weapon6",                                                 // name
     N_("Weapon 6"),                                            // words
     {{ALLEGRO_KEY_6}},                                         // defaults
     false,                                                     // held
     SHARE_TANK,                                                // share
     NAME_ENTRY_PASSES,                                         // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_PAUSE,                                              // id
     "Pause",                                                   // name
     N_("Pause"),                                               // words
     {{ALLEGRO_KEY_P}, {INPUT_SLOT_PAD_START, 0, true}},        // defaults
     false,                                                     // held
     SHARE_START,                                               // share
     NAME_ENTRY_HOLDS,                                          // nameEntry
     true,                                                      // needsKey
     true},                                                     // needsPad
    {ACTION_MUTE,                                               // id
     "Mute",                                                    // name
     N_("Mute"),                                                // words
     {{ALLEGRO_KEY_M}, {INPUT_SLOT_PAD_RIGHT_STICK, 0, true}},  // defaults
     false,                                                     // held
     SHARE_NONE,                                                // share
     NAME_ENTRY_HOLDS,                                          // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_FULL_SCREEN,                                        // id
     "FullScreen",                                              // name
     N_("Full screen"),                                         // words
     {{ALLEGRO_KEY_F11},                                        // defaults
      {ALLEGRO_KEY_ENTER, ALLEGRO_KEY_ALT},
      {ALLEGRO_KEY_PAD_ENTER, ALLEGRO_KEY_ALT}},
     false,                                                     // held
     SHARE_NONE,                                                // share
     NAME_ENTRY_HOLDS_TYPED,                                    // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_PLAY_AGAIN,                                         // id
     "PlayAgain",                                               // name
     N_("Play again"),                                          // words
     {{ALLEGRO_KEY_ENTER},                                      // defaults
      {ALLEGRO_KEY_PAD_ENTER},
      {ALLEGRO_KEY_R},
      {INPUT_SLOT_PAD_START, 0, true}},
     false,                                                     // held
     SHARE_START,                                               // share
     NAME_ENTRY_HOLDS,                                          // nameEntry
     false,                                                     // needsKey
     true},                                                     // needsPad
    {ACTION_SAVE_PICTURE,                                       // id
     "SavePicture",                                             // name
     N_("Save picture"),                                        // words
     {{ALLEGRO_KEY_F12}, {INPUT_SLOT_PAD_BACK, 0, true}},       // defaults
     false,                                                     // held
     SHARE_NONE,                                                // share
     NAME_ENTRY_HOLDS_TYPED,                                    // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_QUIT,                                               // id
     "Quit",                                                    // name
     N_("Quit"),                                                // words
     {{ALLEGRO_KEY_ESCAPE}},                                    // defaults
     false,                                                     // held
     SHARE_NONE,                                                // share
     NAME_ENTRY_HOLDS_TYPED,                                    // nameEntry
     true,                                                      // needsKey
     false},                                                    // needsPad
    {ACTION_WATCH_REPLAY,                                       // id
     "WatchReplay",                                             // name
     N_("Watch the replay"),                                    // words
     {{ALLEGRO_KEY_V}, {INPUT_SLOT_PAD_Y, 0, true}},            // defaults
     false,                                                     // held
     SHARE_REPLAY,                                              // share
     NAME_ENTRY_HOLDS,                                          // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_REPLAY_SKIP,                                        // id
     "ReplaySkip",                                              // name
     N_("Replay: skip ahead"),                                  // words
     {{ALLEGRO_KEY_RIGHT},                                      // defaults
      {INPUT_SLOT_PAD_RIGHT_SHOULDER, 0, true},
      {INPUT_SLOT_DPAD_RIGHT, 0, true}},
     false,                                                     // held
     SHARE_REPLAY,                                              // share
     NAME_ENTRY_HOLDS,                                          // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
    {ACTION_REPLAY_FAST,                                        // id
     "ReplayFast",                                              // name
     N_("Replay: fast"),                                        // words
     {{ALLEGRO_KEY_SPACE}, {INPUT_SLOT_PAD_X, 0, true}},        // defaults
     false,                                                     // held
     SHARE_REPLAY,                                              // share
     NAME_ENTRY_HOLDS,                                          // nameEntry
     false,                                                     // needsKey
     false},                                                    // needsPad
};

// The groups whose actions may share an input, either way round.
static const ShareGroup SHARING[][2] = {
    // The tank is gone or the round is a recording when the replay keys act.
    {SHARE_TANK, SHARE_REPLAY},
    // Start pauses a round, and after Game Over plays again.
    {SHARE_START, SHARE_START},
};

// Tells whether one input may serve both actions, by looking for their two groups in SHARING. It
// does not look at the inputs themselves, so finding out that two actions really use the same one
// is left to the caller. The order of the arguments makes no difference. Both numbers must be
// valid rows of the table passed in, since nothing here checks the range. For Boost and ReplayFast
// the groups are SHARE_TANK and SHARE_REPLAY, the first pair, so the answer is true and pad X can
// stand in both rows.
bool actionsMayShare(int first, int second, const ActionRow* table) {
    // An action does not share with itself, and this has to be settled before the groups are
    // compared. Pause against Pause would otherwise give SHARE_START twice, match the pair
    // {SHARE_START, SHARE_START} and come out as true. That pair is meant for two different rows
    // of the group, such as Pause and PlayAgain. For a group not paired with itself, such as
    // SHARE_TANK, the loop would reach false without this line.
    if (first == second) return false;
    // From here on only the groups count, so all rows of a group get the same answer against a
    // given other group. Giving an action another group therefore changes what it may share with
    // every other action, and its defaults should be compared with the other rows again. Moving
    // ReplaySkip to SHARE_NONE, for example, would forbid the right shoulder it has in common with
    // NextWeapon.
    const ShareGroup a = table[first].share, b = table[second].share;
    // Each pair is written once in SHARING and tried both ways round here. WatchReplay against
    // Boost gives a = SHARE_REPLAY and b = SHARE_TANK: the first half of the test fails on
    // {SHARE_TANK, SHARE_REPLAY} and the second half matches. Without the second half the answer
    // would depend on which action the caller named first. A pair of equal groups, like
    // SHARE_START twice, makes both halves the same test. A new pair added to SHARING is picked up
    // without a change to this loop.
    for (const auto& pair : SHARING)
        if ((pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a)) return true;
    // What SHARING does not list is refused, so a new group shares with nothing until a pair names
    // it. SHARE_NONE is in no pair, which keeps the inputs of Mute, FullScreen, SavePicture and
    // Quit to themselves, even against one another. Two different actions of one group are refused
    // as well unless the group is paired with itself: Throttle and Boost are both SHARE_TANK,
    // match neither pair and end here, and so do WatchReplay and ReplaySkip.
    return false;
}
