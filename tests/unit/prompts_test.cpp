// The prompts follow the device in the hand: with the keyboard they read as they
// always have; with the pad they name its buttons as faces, and no key.
#include "core/translate.h"
#include "input/device_in_hand.h"
#include "input/input.h"
#include "records/replay_record.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "screens/controls_hint.h"
#include "screens/controls_menu.h"
#include "screens/game_font.h"
#include "screens/hud.h"
#include "screens/menu.h"
#include "screens/name_entry.h"
#include "screens/options_menu.h"
#include "screens/pause.h"
#include "screens/play_again.h"
#include "screens/prompt.h"

#include <gtest/gtest.h>

#include <allegro5/allegro_font.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The two initializers run when GoogleTest constructs the fixture, before SetUp, so they keep the
// bindings and the replay flag as they stood before a test touches them. Each test gets a fixture
// of its own.
struct Prompts : testing::Test {
    Bindings wereBound = activeBindings;
    bool hadReplay = haveLastReplay;
    void SetUp() override {
        // The relative name is resolved against the current working directory, so the tests have
        // to be started where the locale folder lies.
        initTranslations(std::filesystem::absolute("locale").string());
        activeBindings = defaultBindings();
    }
    // These are globals that other tests in the same program share. The bindings and the replay
    // flag go back to their saved values; the language and the device go back to fixed ones,
    // English and a default DeviceInHand.
    void TearDown() override {
        useLanguage("en");
        deviceInHand = DeviceInHand{};
        activeBindings = wereBound;
        haveLastReplay = hadReplay;
    }
};

struct Hint {
    const char* what;
    // A function and not a finished Prompt, because the words depend on the device, the language
    // and the replay flag at the moment of the call. The test calls it again after changing them.
    std::function<Prompt()> prompt;
    bool replay;            // a round can be watched again
    const char* keyboard;   // in English, as it always read
    const char* padEnglish; // faces as [label]
    const char* padRussian;
};

// Only functions are stored here, so no prompt is built while the table is initialized, before
// translations are loaded. gameOverPrompt stands in two rows, once for each value of the replay
// flag.
const std::vector<Hint> HINTS = {
    {"the pause menu", pausedPrompt, false, "Press P to resume, Escape to quit",
     "Press [Start] to resume", "Нажмите [Start] — продолжить"},
    {"High scores", scoresFooter, false, "Escape or Enter: back", "[B] or [A]: back", "[B] или [A]: назад"},
    {"Options", optionsFooter, false, "Up/Down choose, Left/Right change, Escape back",
     "[L] up and down: choose, left and right: change, [B]: back",
     "[L] вверх/вниз — выбор, влево/вправо — смена, [B] — назад"},
    {"Controls", [] { return controlsFooter(-1); }, false, "Enter: change the key, Escape: back",
     "[A]: change the key, [B]: back", "[A]: сменить клавишу, [B]: назад"},
    {"Controls waiting", [] { return controlsFooter(ACTION_BOOST); }, false,
     "Press the new key or button for Boost, Escape cancels",
     "Press the new key or button for Boost, [B] cancels", "Нажмите клавишу/кнопку для «Ускорение», [B] — отмена"},
    {"Game Over, a round to watch", gameOverPrompt, true, "Press Enter to play again, V to watch the round again",
     "Press [Start] to play again, [Y] to watch the round again",
     "Нажмите [Start] — сыграть снова, [Y] — смотреть повтор"},
    {"Game Over, none", gameOverPrompt, false, "Press Enter to play again", "Press [Start] to play again",
     "Нажмите [Start], чтобы сыграть снова"},
    {"the name's confirmation", nameConfirmPrompt, false, "   (Enter)", "   ([A])", "   ([A])"},
    {"the picture", savePicturePrompt, true, "Press F12 to save to .png", "Press [Back] to save to .png",
     "Нажмите [Back], чтобы сохранить в .png"},
};

}  // namespace

TEST_F(Prompts, EachHintNamesTheControlsOfTheDeviceInHand) {
    for (const Hint& h : HINTS) {
        // Set before any prompt is built: the two Game Over rows call the same function and differ
        // only by this flag.
        haveLastReplay = h.replay;
        // The row before left Russian in use, so English has to be chosen again for each hint. It
        // is an ASSERT because in another language the comparisons below would mean nothing.
        ASSERT_EQ(useLanguage("en"), "en");
        deviceInHand.pad = false;
        const Prompt keyboard = h.prompt();
        EXPECT_FALSE(hasFaces(keyboard)) << h.what;
        EXPECT_EQ(promptText(keyboard), h.keyboard) << h.what;
        deviceInHand.pad = true;
        const Prompt pad = h.prompt();
        EXPECT_EQ(promptText(pad), h.padEnglish) << h.what;
        // True when the expected text is not empty: a hint that says something with the pad in
        // hand must carry at least one face.
        EXPECT_EQ(hasFaces(pad), *h.padEnglish != 0) << h.what;
        ASSERT_EQ(useLanguage("ru"), "ru");
        // The prompt is built anew, since the one in pad was made while English was in use.
        EXPECT_EQ(promptText(h.prompt()), h.padRussian) << h.what;
    }
}

// The pad's controls show up in the prompts as they are bound, not as shipped.
TEST_F(Prompts, ThePadsFacesAreReadFromTheBindings) {
    deviceInHand.pad = true;
    haveLastReplay = true;
    // Replaces the pad binding of one action: its pad entries are erased, its keyboard entries
    // stay, and a single new pad entry is added.
    auto bindPad = [](int action, int slot) {
        std::vector<Binding>& list = activeBindings.list;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Binding& b) { return b.pad && b.action == action; }),
                   list.end());
        list.push_back(Binding{action, slot, 0, true});
    };
    // With the default bindings the pause prompt names no pad button for quitting, as the table
    // above shows. Binding one must make that half of the sentence appear.
    bindPad(ACTION_QUIT, INPUT_SLOT_PAD_BACK);
    bindPad(ACTION_WATCH_REPLAY, INPUT_SLOT_PAD_B);
    // By default this action shows [Back], which quitting has just taken, so it moves to another
    // button.
    bindPad(ACTION_SAVE_PICTURE, INPUT_SLOT_PAD_RIGHT_SHOULDER);
    EXPECT_EQ(promptText(pausedPrompt()), "Press [Start] to resume, [Back] to quit");
    EXPECT_EQ(promptText(gameOverPrompt()), "Press [Start] to play again, [B] to watch the round again");
    EXPECT_EQ(promptText(savePicturePrompt()), "Press [RB] to save to .png");
    // A round with nothing to watch offers nothing to watch.
    haveLastReplay = false;
    EXPECT_EQ(promptText(gameOverPrompt()), "Press [Start] to play again");
}

// A sentence is cut at its places whatever order a language gives them.
TEST(Prompt, ASentenceIsCutAtItsPlaces) {
    struct Case {
        const char* sentence;
        std::vector<PromptValue> values;
        // Pairs are used because std::pair and std::vector compare with == by themselves, so a
        // whole cut can be checked at once.
        std::vector<std::pair<std::string, PadFace>> parts;
    };
    // A text part has PAD_FACE_NONE and a face part has empty text. Faces side by side get no
    // empty text between them, and a plain value melts into the words around it: "100%% %s, %s"
    // with Boost gives the one run "100% Boost, " before the face.
    const std::vector<Case> cases = {
        {"Press %s to resume", {faceValue(PAD_FACE_START)},
         {{"Press ", PAD_FACE_NONE}, {"", PAD_FACE_START}, {" to resume", PAD_FACE_NONE}}},
        {"%2$s then %1$s", {faceValue(PAD_FACE_A), faceValue(PAD_FACE_B)},
         {{"", PAD_FACE_B}, {" then ", PAD_FACE_NONE}, {"", PAD_FACE_A}}},
        {"%s%s", {faceValue(PAD_FACE_LB), faceValue(PAD_FACE_RB)}, {{"", PAD_FACE_LB}, {"", PAD_FACE_RB}}},
        {"100%% %s, %s", {PromptValue{"Boost"}, faceValue(PAD_FACE_B)},
         {{"100% Boost, ", PAD_FACE_NONE}, {"", PAD_FACE_B}}},
        {"no places", {}, {{"no places", PAD_FACE_NONE}}},
    };
    for (const Case& c : cases) {
        const Prompt p = promptOf(c.sentence, c.values);
        std::vector<std::pair<std::string, PadFace>> parts;
        for (const PromptPart& part : p.parts) parts.push_back({part.text, part.face});
        EXPECT_EQ(parts, c.parts) << c.sentence;
    }
}

// Drawn, the runs and the faces follow each other without a gap or an overlap,
// and the whole line is centred where it is asked to be.
TEST(Prompt, RunsAndFacesAreLaidOutInOneLine) {
    const bool wasReady = displayReady;
    displayReady = true;
    ALLEGRO_BITMAP* canvas = al_create_bitmap(800, 100);
    ASSERT_NE(canvas, nullptr);
    al_set_target_bitmap(canvas);
    GFont* font = getFont(GAME_FONT);
    const Prompt p = promptOf("Press %s to resume, %s to quit", {faceValue(PAD_FACE_START), faceValue(PAD_FACE_B)});
    std::vector<TextDrawRecord> texts, faces;
    // The recorders are global pointers to local vectors, so both are set back to null right after
    // the drawing, before the vectors go out of scope.
    textDrawRecorder = &texts;
    faceDrawRecorder = &faces;
    drawOutlinedPrompt(font, p, 400, 20, 26, ALLEGRO_ALIGN_CENTRE, al_map_rgb(255, 255, 255));
    textDrawRecorder = nullptr;
    faceDrawRecorder = nullptr;
    // The outline's black copies aside, the white texts in order.
    std::vector<TextDrawRecord> runs;
    for (const TextDrawRecord& r : texts)
        if (r.colour.r > 0.5f) runs.push_back(r);
    // Two faces cut the sentence into three runs: "Press ", " to resume, " and " to quit".
    ASSERT_EQ(runs.size(), 3u);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].text, "[Start]");
    EXPECT_EQ(faces[1].text, "[B]");
    const float width = promptWidth(font, p, 26);
    EXPECT_NEAR(runs[0].x, 400 - width / 2, 0.01f);
    // The five pieces in reading order, text and face by turns, so that one loop can compare each
    // piece with its right neighbour.
    const std::vector<const TextDrawRecord*> line = {&runs[0], &faces[0], &runs[1], &faces[1], &runs[2]};
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const float end = line[i]->x + line[i]->width;
        EXPECT_LE(end, line[i + 1]->x + 0.01f) << line[i]->text << " runs into " << line[i + 1]->text;
        EXPECT_GT(line[i + 1]->x - end, -0.01f);
        // At size 26 a gap must stay under 7.8 pixels, while the two checks above allow an overlap
        // of no more than 0.01.
        EXPECT_LT(line[i + 1]->x - end, 26 * 0.3f) << "a gap after " << line[i]->text;
    }
    EXPECT_NEAR(runs[2].x + runs[2].width, 400 + width / 2, 0.01f);
    EXPECT_GT(faces[0].width, 0);
    // Sized to fit, faces count in the width.
    const int fitted = promptSizeToFit(font, p, 26, width * 0.6f);
    EXPECT_LT(fitted, 26);
    EXPECT_LE(promptWidth(font, p, fitted), width * 0.6f);
    // The canvas is released as the drawing target before it is destroyed, so that Allegro is not
    // left drawing on a dead bitmap.
    al_set_target_bitmap(nullptr);
    al_destroy_bitmap(canvas);
    displayReady = wasReady;
}
