// Bitmap, sound and font caches: one object per exact path, placeholders, log lines.
#include "engine_scratch.h"

#include "resources/audio.h"

#include <allegro5/allegro_audio.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <cstdlib>

using scratch::Scratch;

// Drives the resource caches through getBitmap, getSound and getFont, then checks which object
// came back, whether its Allegro handle is filled, and which log lines were captured. Where a test
// compares the Scratch log whole, one extra or repeated line fails it. Some tests switch the
// globals displayReady and audioAvailable to place a request before the display exists. A bitmap
// asked for that early loads at its first draw, while sounds and font sizes wait in deferredLoads.
// The audio calls are tested without a device, and initAudio is tested in a child process.
TEST(BitmapCache, SamePathGivesSameObjectLoadedOnce) {
    Scratch s;
    scratch::writePng("Data/Graphics/Box.png", 6, 3, al_map_rgb(10, 20, 30));
    GBitmap* a = getBitmap("Data/Graphics/Box.png");
    GBitmap* b = getBitmap("Data/Graphics/Box.png");
    EXPECT_EQ(a, b);
    ASSERT_NE(a->bitmap, nullptr);
    EXPECT_EQ(al_get_bitmap_width(a->bitmap), 6);
    EXPECT_EQ(a->path, "Data/Graphics/Box.png");
    // One entry and one log line together show that the second request neither made an object nor
    // read the file again.
    EXPECT_EQ(bitmapCache.size(), 1u);
    EXPECT_EQ(s.log, std::vector<std::string>{"Loaded Data/Graphics/Box.png correctly."});
}

TEST(BitmapCache, EachMissingPathLoadsItsOwnPlaceholder) {
    Scratch s;
    GBitmap* a = getBitmap("Data/Graphics/Gone1.png");
    GBitmap* b = getBitmap("Data/Graphics/Gone2.png");
    // Asking again for a missing path adds no third log line: the object holding the placeholder
    // is cached like one that loaded.
    getBitmap("Data/Graphics/Gone1.png");
    ASSERT_NE(a, b);
    ASSERT_NE(a->bitmap, nullptr);
    ASSERT_NE(b->bitmap, nullptr);
    // The placeholder is loaded anew for each object, so two missing paths own two separate
    // handles to the same picture.
    EXPECT_NE(a->bitmap, b->bitmap);
    EXPECT_EQ(al_get_bitmap_width(a->bitmap), 4);  // the size of Data/Missing.png
    EXPECT_EQ(s.log, (std::vector<std::string>{
                         "Data/Graphics/Gone1.png couldn't be loaded because it doesn't exist.",
                         "Data/Graphics/Gone2.png couldn't be loaded because it doesn't exist."}));
}

// A FIFO in the place of a picture would hold the round at its first draw; one
// in the place of the font, the start. Each is missing: never opened, one line
// (the font's texts then drawn in the stand-in face, with its warning).
TEST(BitmapCache, APictureOrFontThatIsNoRegularFileIsMissing) {
    Scratch s;
    // Each kind would go wrong in its own way if opened: a FIFO without a writer blocks the
    // reader, a folder has no bytes to decode, and /dev/zero never ends.
    ASSERT_EQ(mkfifo("Data/Box.png", 0644), 0);
    ASSERT_EQ(mkdir("Data/Folder.png", 0755), 0);
    ASSERT_EQ(symlink("/dev/zero", "Data/Zero.png"), 0);
    for (const char* path : {"Data/Box.png", "Data/Folder.png", "Data/Zero.png"}) {
        GBitmap* b = getBitmap(path);
        ASSERT_NE(b->bitmap, nullptr) << path;
        EXPECT_EQ(al_get_bitmap_width(b->bitmap), 4) << path;  // the size of Data/Missing.png
    }
    scratch::fs::create_directories("Data/Fonts");
    ASSERT_EQ(mkfifo("Data/Fonts/GameFont.ttf", 0644), 0);
    GFont* family = getFont("Data/Fonts/GameFont.ttf");
    for (int size : {12, 24}) EXPECT_NE(family->atSize(size)->font, nullptr);
    s.useCanvas(8, 8);
    // Drawing Box.png once it holds the placeholder must not go back to the FIFO or log again, so
    // the list below still has a single line for it.
    drawBitmap(getBitmap("Data/Box.png"), 4, 4, 8, 8, 0, 0);
    EXPECT_EQ(s.log, (std::vector<std::string>{
                         "Data/Box.png couldn't be loaded because it is not a regular file.",
                         "Data/Folder.png couldn't be loaded because it is not a regular file.",
                         "Data/Zero.png couldn't be loaded because it is not a regular file.",
                         "Data/Fonts/GameFont.ttf couldn't be loaded because it is not a regular file.",
                         "Warning: Data/Fonts/GameFont.ttf cannot be used; its texts are drawn with " +
                             std::string(FALLBACK_FONT) + "."}));
}

TEST(BitmapCache, KeysAreExactCaseSensitivePathsPerKind) {
    Scratch s;
    scratch::writePng("Data/Graphics/Box.png", 2, 2, al_map_rgb(255, 255, 255));
    GBitmap* upper = getBitmap("Data/Graphics/Box.png");
    // With case-sensitive file names box.png does not exist, so it gets a placeholder and an entry
    // of its own. The dotted path opens the same file as the first, but the key is the text of the
    // path, so the picture is loaded twice and the cache holds three entries.
    GBitmap* lower = getBitmap("Data/Graphics/box.png");
    GBitmap* dotted = getBitmap("./Data/Graphics/Box.png");
    EXPECT_NE(upper, lower);
    EXPECT_NE(upper, dotted);
    EXPECT_EQ(bitmapCache.size(), 3u);

    // A sound of the same path is a different object in a different cache.
    GSound* sound = getSound("Data/Graphics/Box.png");
    // The cast is needed because pointers to two unrelated types cannot be compared directly.
    EXPECT_NE((void*)sound, (void*)upper);
    EXPECT_EQ(soundCache.size(), 1u);
    EXPECT_EQ(bitmapCache.size(), 3u);
    EXPECT_EQ(getSound("Data/Graphics/Box.png"), sound);
    EXPECT_EQ(getBitmap("Data/Graphics/Box.png"), upper);
}

TEST(BitmapCache, BitmapCreatedBeforeTheDisplayLoadsAtItsFirstDraw) {
    Scratch s;
    scratch::writePng("Data/Graphics/Early.png", 8, 4, al_map_rgb(255, 255, 255));
    // Without a display getBitmap makes and caches the object but leaves its handle null and logs
    // nothing, since no load was tried.
    displayReady = false;
    GBitmap* early = getBitmap("Data/Graphics/Early.png");
    EXPECT_EQ(early->bitmap, nullptr);
    EXPECT_TRUE(s.log.empty());
    GSprite sprite(early, 10, 10, 2.0f, 0, al_map_rgb_f(1, 1, 1));
    // A sprite made over a picture that is not loaded has no size to take, so it reports 0 by 0
    // and not the file's 8 by 4.
    EXPECT_EQ(sprite.width, 0);
    EXPECT_EQ(sprite.height, 0);

    displayReady = true;
    s.useCanvas(32, 32);
    drawBitmap(early, 16, 16, 8, 4, 0, 0);
    ASSERT_NE(early->bitmap, nullptr);
    // The second draw finds the handle filled and must not load again; the single log line checks
    // that.
    drawBitmap(early, 16, 16, 8, 4, 0, 0);
    EXPECT_EQ(s.log, std::vector<std::string>{"Loaded Data/Graphics/Early.png correctly."});
}

// A null handle makes drawBitmap try the load again and skip the draw if it fails. The placeholder
// stands in only for a file that doesn't exist: one that exists but can't be decoded stays null,
// even with Data/Missing.png in place.
TEST(BitmapCache, UnloadableFileIsTriedAgainAtEveryDrawButLoggedOnce) {
    struct Case {
        const char* what;
        std::string bytes;
        bool placeholder;  // whether Data/Missing.png stays
        const char* line;
    };
    std::string png;  // a good picture cut short after its header
    {
        // This Scratch ends with the block, before the loop below makes its own, so the bytes are
        // carried over in memory.
        Scratch s;
        scratch::writePng("Data/cut.png", 16, 16, al_map_rgb(1, 2, 3));
        std::ifstream in("Data/cut.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The truncated case keeps 40 bytes, so the whole picture must be longer or nothing would be
    // cut. A PNG signature and its header chunk take 8 + 25 = 33 bytes, which puts the cut inside
    // the chunk that follows.
    ASSERT_GT(png.size(), 40u);
    const Case cases[] = {
        {"text", "not a picture", true, "Loading Data/Graphics/Broken.png failed."},
        {"zero bytes", "", true, "Loading Data/Graphics/Broken.png failed."},
        {"truncated", png.substr(0, 40), true, "Loading Data/Graphics/Broken.png failed."},
        {"missing, placeholder gone too", "", false,
         "Data/Graphics/Broken.png couldn't be loaded because it doesn't exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        // In the last case the picture is not written and the placeholder is removed, so both the
        // load and its substitute fail.
        if (c.placeholder)
            scratch::writeFile("Data/Graphics/Broken.png", c.bytes);
        else
            scratch::fs::remove("Data/Missing.png");
        GBitmap* broken = getBitmap("Data/Graphics/Broken.png");
        EXPECT_EQ(broken->bitmap, nullptr);
        s.useCanvas(8, 8);
        // The draw counter is global and keeps counting across cases, so only the difference from
        // here means anything.
        const long before = drawCallCount;
        // The request and these five draws make six failed attempts, which must leave one log line
        // and no counted draw.
        for (int i = 0; i < 5; ++i) drawBitmap(broken, 4, 4, 8, 8, 0, 0);
        EXPECT_EQ(drawCallCount, before);
        EXPECT_EQ(s.log, std::vector<std::string>{c.line});

        // Still tried at each draw: once the file is readable it shows.
        scratch::writePng("Data/Graphics/Broken.png", 2, 2, al_map_rgb(255, 255, 255));
        drawBitmap(broken, 4, 4, 8, 8, 0, 0);
        EXPECT_NE(broken->bitmap, nullptr);
        EXPECT_EQ(drawCallCount, before + 1);
        // The earlier failure line is still in the log, so the success line is counted instead of
        // comparing the whole list.
        EXPECT_EQ(s.count("Loaded Data/Graphics/Broken.png correctly."), 1);
    }
}

TEST(BitmapCache, FreeResourcesEmptiesEveryCache) {
    Scratch s;
    scratch::writePng("Data/Graphics/Box.png", 2, 2, al_map_rgb(255, 255, 255));
    getBitmap("Data/Graphics/Box.png");
    // This test writes neither the sound nor the font file, yet each request still makes an entry,
    // so the checks for emptiness below have something to prove.
    getSound("Data/Sounds/Shot.ogg");
    getFont("Data/Fonts/GameFont.ttf")->atSize(12);
    // Pointers taken from the caches before this call are dead after it; callers must ask for the
    // resource again.
    freeResources();
    EXPECT_TRUE(bitmapCache.empty());
    EXPECT_TRUE(soundCache.empty());
    EXPECT_TRUE(fontCache.empty());
    // The index went with them: the next request loads again.
    getBitmap("Data/Graphics/Box.png");
    // One load before the caches were emptied and one after. An index that survived would hand
    // back the freed object and leave the count at 1.
    EXPECT_EQ(s.count("Loaded Data/Graphics/Box.png correctly."), 2);
    EXPECT_EQ(bitmapCache.size(), 1u);
}

TEST(BitmapCache, NonePathLoadsNothing) {
    Scratch s;
    GBitmap none;
    // A default-constructed bitmap has no path and is in no cache; loading it must return quietly,
    // without even the placeholder.
    none.load();
    EXPECT_EQ(none.bitmap, nullptr);
    EXPECT_TRUE(s.log.empty());
}

// No path is the empty one; any other name, "NONE" too, is a file that may be missing.
TEST(BitmapCache, OnlyTheEmptyPathNamesNoFile) {
    struct Case {
        const char* path;
        bool placeholder;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"", false, {}},
        {"NONE", true, {"NONE couldn't be loaded because it doesn't exist."}},
    };
    for (const Case& c : cases) {
        Scratch s;
        GBitmap* b = getBitmap(c.path);
        // The quotes keep the empty path visible in a failure message.
        EXPECT_EQ(b->bitmap != nullptr, c.placeholder) << "'" << c.path << "'";
        EXPECT_EQ(s.log, c.log) << "'" << c.path << "'";
    }
}

// The unit tests never install audio, as a machine without a sound device: sounds stay
// empty, and the log says so once, with nothing that reads like a fault of the data.
TEST(SoundCache, WithoutAudioNoSoundLoadsAndTheLogSaysSoOnce) {
    Scratch s;
    // The flag is global, so a test that left it true would change what is checked here.
    ASSERT_FALSE(audioAvailable);
    scratch::writeFile("Data/Sounds/Shot.ogg", "whatever");
    scratch::writeFile("Data/Sounds/Hit.ogg", "whatever");
    GSound* shot = getSound("Data/Sounds/Shot.ogg");
    GSound* hit = getSound("Data/Sounds/Hit.ogg");
    // This file doesn't exist, yet no line says so: without audio the state of the file is not
    // reported, and three requests share the one general line.
    GSound* gone = getSound("Data/Sounds/Gone.ogg");
    EXPECT_EQ(shot->sample, nullptr);
    EXPECT_EQ(hit->sample, nullptr);
    EXPECT_EQ(gone->sample, nullptr);
    // A sound with no sample is still a cached object, so callers keep getting the same pointer.
    EXPECT_EQ(getSound("Data/Sounds/Shot.ogg"), shot);
    EXPECT_EQ(s.log, std::vector<std::string>{"Sounds are not loaded: the game runs without sound."});
}

TEST(SoundCache, SoundRequestedBeforeTheDisplayIsDeferred) {
    Scratch s;
    scratch::writeFile("Data/Sounds/Early.ogg", "whatever");
    displayReady = false;
    audioAvailable = true;  // as with a device; nothing here plays
    GSound* early = getSound("Data/Sounds/Early.ogg");
    // Put back before the assertion below, which could end the test and leave the flag true for
    // those that follow.
    audioAvailable = false;
    ASSERT_EQ(deferredLoads.size(), 1u);
    EXPECT_EQ(deferredLoads.front(), early);
    // The failure line shows that the load was already tried at the request, although the sound
    // also stands in the queue.
    EXPECT_EQ(s.log, std::vector<std::string>{"Loading Data/Sounds/Early.ogg failed."});
}

TEST(FontCache, FamilyHandsOutEachSizeOnce) {
    Scratch s;
    const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    GFont* family = getFont(ttf);
    EXPECT_EQ(getFont(ttf), family);
    // The family is the cached object for the file: it has size 0 and no font of its own, and
    // hands out one child for each size. Asking it for size 0 returns the family itself.
    EXPECT_EQ(family->size, 0);
    EXPECT_EQ(family->font, nullptr);
    EXPECT_EQ(family->atSize(0), family);

    GFont* f20 = family->atSize(20);
    ASSERT_NE(f20, family);
    EXPECT_EQ(f20->size, 20);
    EXPECT_NE(f20->font, nullptr);
    EXPECT_EQ(family->atSize(20), f20);
    GFont* f30 = family->atSize(30);
    EXPECT_NE(f30, f20);
    // Sizes are kept in the order they were first asked for, and the repeated 20 adds none. They
    // belong to the family, so fontCache still counts one entry.
    EXPECT_EQ(family->sizes, (std::vector<GFont*>{f20, f30}));
    EXPECT_EQ(fontCache.size(), 1u);
    EXPECT_TRUE(s.log.empty());  // a font that loads logs nothing
}

TEST(FontCache, UnusableFontFileIsLoggedOncePerFileAndItsTextsShowInTheFallbackFace) {
    struct Case {
        const char* what;
        const char* bytes;  // nullptr: no file at all
        const char* line;
    };
    const Case cases[] = {
        {"missing", nullptr, "Data/Fonts/GameFont.ttf couldn't be loaded because it doesn't exist."},
        {"text", "not a font", "Loading Data/Fonts/GameFont.ttf failed."},
        {"zero bytes", "", "Loading Data/Fonts/GameFont.ttf failed."},
    };
    const std::string warning = std::string("Warning: Data/Fonts/GameFont.ttf cannot be used; its texts are drawn with ") +
                                FALLBACK_FONT + ".";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        // A null pointer skips the write, while an empty string still creates a file of zero
        // bytes; the two cases expect different log lines.
        if (c.bytes) scratch::writeFile("Data/Fonts/GameFont.ttf", c.bytes);
        GFont* family = getFont("Data/Fonts/GameFont.ttf");
        // Every size the HUD asks for fails, the deferred pass too, yet one line tells
        // it and one warns; each size is drawn in the fallback face at that size.
        int lastHeight = 0;
        // The sizes rise so that each height can be compared with the one before, and the second
        // 24 checks that a size already made logs nothing more.
        for (int size : {12, 24, 24, 42}) {
            GFont* sized = family->atSize(size);
            ASSERT_NE(sized->font, nullptr) << size;
            EXPECT_GT(al_get_text_width(sized->font, "Score: 0"), 0) << size;
            EXPECT_GE(al_get_font_line_height(sized->font), lastHeight) << size;
            lastHeight = al_get_font_line_height(sized->font);
        }
        // 42 is 3.5 times 12, so more than double leaves room for rounding. A face of one fixed
        // height would fail here.
        EXPECT_GT(al_get_font_line_height(family->atSize(42)->font),
                  2 * al_get_font_line_height(family->atSize(12)->font));
        // Loading a size again after it took the fallback face must not repeat the failure or the
        // warning.
        family->atSize(12)->load();
        EXPECT_EQ(s.log, (std::vector<std::string>{c.line, warning}));
    }
}

TEST(FontCache, StandInFaceIsTheBuiltInFontWhenTheFallbackFaceIsMissingToo) {
    Scratch s;
    // The result carries the font and the name of the face really used, which is how a caller can
    // tell which of the two it got.
    const StandInFace face = loadStandInFace(FALLBACK_FONT, 30);
    const StandInFace none = loadStandInFace("/nonexistent/NoFace.ttf", 30);
    EXPECT_EQ(face.name, FALLBACK_FONT);
    EXPECT_EQ(none.name, "Allegro's built-in font");
    ALLEGRO_FONT* fallback = face.font;
    ALLEGRO_FONT* builtIn = none.font;
    ASSERT_NE(fallback, nullptr);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_GT(al_get_text_width(builtIn, "Score: 0"), 0);
    // Allegro's built-in font is 8 px high whatever the size asked for.
    EXPECT_EQ(al_get_font_line_height(builtIn), 8);
    // At size 30 a scalable face is well above 20 px, which tells it apart from the 8 px built-in
    // one.
    EXPECT_GT(al_get_font_line_height(fallback), 20);
    // These two fonts were loaded outside the caches, so the test owns them and must destroy them.
    al_destroy_font(fallback);
    al_destroy_font(builtIn);
}

// Without DejaVu Sans Bold as well: each loss is a warning, and the texts still show.
TEST(FontCache, WithoutTheFallbackFaceEachLossIsAWarning) {
    struct Case {
        const char* what;
        const char* gameFont;
        int lineHeight;  // 0: the face's own
        std::vector<std::string> log;
    };
    const std::string noFace = "/nonexistent/NoFace.ttf";
    // When the game font loads, losing the fallback costs only the letters it lacks, and one
    // warning covers all three sizes. When the game font is missing too, the built-in font draws
    // everything, and the warning names it in place of the fallback face.
    const Case cases[] = {
        {"game font loads", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0,
         {"Warning: The fallback font " + noFace + " couldn't be loaded; letters the game font lacks show as boxes."}},
        {"game font missing", "Data/Fonts/GameFont.ttf", 8,
         {"Data/Fonts/GameFont.ttf couldn't be loaded because it doesn't exist.",
          "Warning: Data/Fonts/GameFont.ttf cannot be used; its texts are drawn with Allegro's built-in font."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        // Put back even when an assertion ends the case early.
        struct FaceSwap {
            explicit FaceSwap(const std::string& face) { fallbackFace = face; }
            ~FaceSwap() { fallbackFace = FALLBACK_FONT; }
        } swap(noFace);
        GFont* family = getFont(c.gameFont);
        for (int size : {12, 24, 42}) {
            GFont* sized = family->atSize(size);
            ASSERT_NE(sized->font, nullptr) << size;
            // No second face is attached in either case: when the built-in font is used, it is the
            // main font of the size.
            EXPECT_EQ(sized->fallback, nullptr) << size;
            EXPECT_GT(al_get_text_width(sized->font, "Score: 0"), 0) << size;
            if (c.lineHeight) {
                EXPECT_EQ(al_get_font_line_height(sized->font), c.lineHeight) << size;
            }
        }
        EXPECT_EQ(s.log, c.log);
    }
}

TEST(FontCache, DroppedSizeIsFreedAloneAndLoadsAgainWhenAskedFor) {
    Scratch s;
    GFont* family = getFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    GFont* f20 = family->atSize(20);
    family->atSize(96);
    GFont* f30 = family->atSize(30);
    // Removing 96 from the middle must leave the neighbours' objects and their order alone, since
    // callers hold pointers to them.
    family->dropSize(96);
    EXPECT_EQ(family->sizes, (std::vector<GFont*>{f20, f30}));
    family->dropSize(50);  // never made: nothing happens
    EXPECT_EQ(family->sizes.size(), 2u);
    // A dropped size is made anew and goes to the end of the list. Its address may happen to equal
    // the freed one, so only its size, font and place are checked.
    GFont* again = family->atSize(96);
    EXPECT_EQ(again->size, 96);
    EXPECT_NE(again->font, nullptr);
    EXPECT_EQ(family->sizes.back(), again);
}

TEST(FontCache, SizeRequestedBeforeTheDisplayLoadsInTheDeferredPass) {
    Scratch s;
    displayReady = false;
    GFont* f = getFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")->atSize(16);
    EXPECT_EQ(f->font, nullptr);
    // Only the size waits in the queue; the family has nothing to load and is not entered.
    ASSERT_EQ(deferredLoads.size(), 1u);
    EXPECT_EQ(deferredLoads.front(), f);
    displayReady = true;
    // Stands for the deferred pass at start-up, which loads what is queued once the display
    // exists.
    deferredLoads.front()->load();
    ALLEGRO_FONT* face = f->font;
    EXPECT_NE(face, nullptr);
    // A second load must keep the font it has; replacing the handle would leave anyone using the
    // first with a stale one.
    f->load();
    EXPECT_EQ(f->font, face);
    GFont* family = getFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    family->load();
    EXPECT_EQ(family->font, nullptr);
}

// The deferred pass loads what waits in the queue: a resource freed before it
// must have left, or start-up would load a freed object.
TEST(DeferredLoads, AResourceFreedBeforeTheDisplayLeavesTheQueue) {
    Scratch s;
    scratch::writeFile("Data/Sounds/Early.ogg", "whatever");
    displayReady = false;
    audioAvailable = true;  // as with a device; nothing here plays
    GSound* sound = getSound("Data/Sounds/Early.ogg");
    audioAvailable = false;
    GFont* family = getFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    GFont* f16 = family->atSize(16);
    GFont* f20 = family->atSize(20);
    // The queue holds plain pointers in the order of the requests, so whatever frees a resource
    // must also take it out, wherever it stands.
    ASSERT_EQ(deferredLoads, (std::deque<GResource*>{sound, f16, f20}));
    family->dropSize(16);
    EXPECT_EQ(deferredLoads, (std::deque<GResource*>{sound, f20}));
    freeResources();
    EXPECT_TRUE(deferredLoads.empty());
    displayReady = true;
}

TEST(Audio, WithoutASoundDeviceEveryCallDoesNothing) {
    Scratch s;
    ASSERT_FALSE(audioAvailable);
    scratch::writeFile("Data/Musics/Track1.ogg", "whatever");
    playSound(getSound("Data/Sounds/Shot.ogg"), 1.0f, 0.5f, 1.0f);
    // A null sound must be ignored just like one whose sample is null.
    playSound(nullptr, 1.0f, 0.5f, 1.0f);
    // The gain is set once before any music was asked for and again after playMusic, as there is
    // no music instance to apply it to either time.
    setMusicGain(0.5f);
    playMusic("Data/Musics/Track1.ogg");
    // The requested track is remembered even though nothing can play; only the instance stays
    // null.
    EXPECT_EQ(musicSound, getSound("Data/Musics/Track1.ogg"));
    EXPECT_EQ(musicInstance, nullptr);
    setMusicGain(0.5f);
    stopMusic();
    stopAllSamples();
    EXPECT_EQ(musicInstance, nullptr);
    // This global points at a sound in the cache and would otherwise outlast the test with it.
    musicSound = nullptr;
}

// initAudio changes process-wide state, so it runs in a child process; the
// child's exit code says whether what it saw was right.
static int initAudioOutcome() {
    std::vector<std::string> log;
    // The capture must be in place before initAudio, or the warning about the missing device would
    // be lost.
    setLogCapture(&log);
    initAudio(4);
    createMusicOutput();
    if (!audioAvailable) {
        const bool warned =
            !log.empty() &&
            log.front() == "Warning: No sound device found, the game runs without sound.";
        // Each exit code names one outcome: 0 is right, 1 means no warning came first or a voice
        // or mixer exists without a device, 2 means music got an instance without a device, and 3
        // means a device was found but the voice or mixer is missing.
        if (!warned || musicVoice || musicMixer) return 1;
        playMusic("Data/Musics/Track1.ogg");
        stopAllSamples();
        return musicInstance ? 2 : 0;
    }
    return musicVoice && musicMixer ? 0 : 3;
}

// GoogleTest runs suites whose names end in DeathTest before the others, which keeps the child
// process clear of threads started by other tests.
TEST(AudioDeathTest, InitAudioEitherOpensTheMusicOutputOrWarnsAndRunsSilently) {
    // _Exit ends the child at once, without exit handlers or static destructors, so the outcome
    // depends only on the returned code and not on how audio shuts down.
    EXPECT_EXIT(std::_Exit(initAudioOutcome()), testing::ExitedWithCode(0), "");
}
