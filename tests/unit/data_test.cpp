// The built Data tree as the game loads it: pictures, sounds, the font and the four
// animation sets, read through Allegro and the game's own reader.
#include "anim/animation.h"
#include "resources/data_manifest.h"
#include "resources/resource.h"
#include "screens/controls_hint.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tests may run from the build folder or from the game folder inside it.
std::string gameDir() {
    if (al_filename_exists("Data/Graphics")) return ".";
    if (al_filename_exists("game/Data/Graphics")) return "game";
    return "";
}

std::string dataPath(const std::string& rel) { return gameDir() + "/" + rel; }

struct BitmapDeleter {
    void operator()(ALLEGRO_BITMAP* b) const { al_destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<ALLEGRO_BITMAP, BitmapDeleter>;

// Pixels of a loaded picture, straight RGBA bytes, row by row.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    float alpha(int x, int y) const { return rgba[(y * w + x) * 4 + 3] / 255.0f; }
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgba[(y * w + x) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
};

Bitmap loadPicture(const std::string& rel) {
    return Bitmap(al_load_bitmap(dataPath(rel).c_str()));
}

Pixels readPixels(ALLEGRO_BITMAP* b) {
    Pixels px;
    px.w = al_get_bitmap_width(b);
    px.h = al_get_bitmap_height(b);
    px.rgba.resize(size_t(px.w) * px.h * 4);
    ALLEGRO_LOCKED_REGION* lr =
        al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < px.h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(lr->data) + y * lr->pitch;
        std::copy(row, row + px.w * 4, &px.rgba[size_t(y) * px.w * 4]);
    }
    al_unlock_bitmap(b);
    return px;
}

float maxBorderAlpha(const Pixels& px, bool rows, bool cols) {
    float m = 0;
    for (int x = 0; rows && x < px.w; ++x)
        m = std::max({m, px.alpha(x, 0), px.alpha(x, px.h - 1)});
    for (int y = 0; cols && y < px.h; ++y)
        m = std::max({m, px.alpha(0, y), px.alpha(px.w - 1, y)});
    return m;
}

std::vector<std::string> numbered(const std::string& stem, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i) + ".png");
    return out;
}

// The game's data manifest, by kind.
std::vector<std::string> manifestPaths(std::initializer_list<DataKind> kinds) {
    std::vector<std::string> out;
    for (const DataFile& f : dataManifest())
        for (DataKind k : kinds)
            if (f.kind == k) out.push_back(f.path);
    return out;
}

// Pictures drawn as sprites over the field: all but the ground, the screen-wide
// cloud and the placeholder.
std::vector<std::string> spritePictures() {
    std::vector<std::string> all;
    for (const std::string& p : manifestPaths({DATA_PICTURE}))
        if (p != "Data/Graphics/Background.png" && p != "Data/Graphics/NukeCloud.png" &&
            p != "Data/Missing.png")
            all.push_back(p);
    return all;
}

// Runs the body with the game folder as working directory, as the game itself runs.
struct InGameDir {
    char home[4096] = {};
    bool ok = false;
    InGameDir() {
        ok = getcwd(home, sizeof home) != nullptr && chdir(gameDir().c_str()) == 0;
    }
    ~InGameDir() {
        if (ok && chdir(home) != 0) ADD_FAILURE() << "cannot return to " << home;
    }
};

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gameDir(), "") << "no built Data folder here or in ./game";
    }
};

TEST_F(DataTest, SpritePicturesLoadWithTransparentCorners) {
    ASSERT_GT(spritePictures().size(), 20u);
    for (const auto& rel : spritePictures()) {
        Bitmap b = loadPicture(rel);
        ASSERT_TRUE(b) << rel;
        Pixels px = readPixels(b.get());
        EXPECT_GT(px.w, 0) << rel;
        // A sprite whose corners are opaque shows as a box on the sand.
        for (auto [x, y] : {std::pair{0, 0}, {px.w - 1, 0}, {0, px.h - 1}, {px.w - 1, px.h - 1}})
            EXPECT_LT(px.alpha(x, y), 0.02f) << rel << " corner " << x << "," << y;
    }
}

TEST_F(DataTest, SoftEffectsFadeOutBeforeTheirEdges) {
    // These are scaled up to several times their size: any alpha on the border would
    // draw a visible square edge. Beams only need clean long edges: their ends meet
    // the muzzle and the target.
    struct Case {
        std::string rel;
        bool rows, cols;
    };
    std::vector<Case> cases = {{"Data/Graphics/Dust.png", true, true},
                               {"Data/Graphics/TankShootLight.png", true, true},
                               {"Data/Graphics/Laser.png", true, false}};
    for (const char* stem : {"Data/Graphics/Explosion", "Data/Graphics/Flame",
                             "Data/Graphics/Crater"})
        for (const auto& p : numbered(stem, 3)) cases.push_back({p, true, true});
    for (const auto& p : numbered("Data/Graphics/Zap", 3)) cases.push_back({p, true, false});
    for (const auto& c : cases) {
        Bitmap b = loadPicture(c.rel);
        ASSERT_TRUE(b) << c.rel;
        EXPECT_LT(maxBorderAlpha(readPixels(b.get()), c.rows, c.cols), 0.01f) << c.rel;
    }
    InGameDir here;
    ASSERT_TRUE(here.ok);
    GAnimationSet smoke("Data/Graphics/Smoke");
    for (GAnimation* a : smoke.animations)
        for (GBitmap* frame : a->frames) {
            Bitmap b(al_load_bitmap(frame->path.c_str()));
            ASSERT_TRUE(b) << frame->path;
            EXPECT_LT(maxBorderAlpha(readPixels(b.get()), true, true), 0.01f) << frame->path;
        }
}

TEST_F(DataTest, BackgroundCoversTheViewAndCloudIsTranslucent) {
    Bitmap bg = loadPicture("Data/Graphics/Background.png");
    ASSERT_TRUE(bg);
    Pixels px = readPixels(bg.get());
    EXPECT_GE(px.w, 1024);
    EXPECT_GE(px.h, 768);
    EXPECT_EQ(px.w * 3, px.h * 4) << "stretched over a 4:3 view";
    float minAlpha = 1;
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) minAlpha = std::min(minAlpha, px.alpha(x, y));
    EXPECT_EQ(minAlpha, 1.0f) << "a hole in the background shows black";

    Bitmap cloud = loadPicture("Data/Graphics/NukeCloud.png");
    ASSERT_TRUE(cloud);
    Pixels c = readPixels(cloud.get());
    float lo = 1, hi = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            lo = std::min(lo, c.alpha(x, y));
            hi = std::max(hi, c.alpha(x, y));
        }
    EXPECT_GT(lo, 0.3f) << "the cloud covers the whole screen";
    EXPECT_LT(hi, 1.0f) << "the field stays visible through the cloud";
}

TEST_F(DataTest, ControlsPanelFitsBesideTheRightEdge) {
    // In the top right corner, drawn at its own size: the size the game draws the
    // picture for other keys at, so the two have letters of one size.
    Bitmap b = loadPicture("Data/Graphics/Controls.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(al_get_bitmap_width(b.get()), CONTROLS_HINT_LEAST_WIDTH);
    EXPECT_EQ(al_get_bitmap_height(b.get()), CONTROLS_HINT_HEIGHT);
    EXPECT_LE(al_get_bitmap_width(b.get()), 1024 / 2) << "more than half of a 4:3 view";
}

TEST_F(DataTest, PlaceholderIsMagentaAndOpaque) {
    Bitmap b = loadPicture("Data/Missing.png");
    ASSERT_TRUE(b);
    Pixels px = readPixels(b.get());
    int magenta = 0;
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            EXPECT_EQ(px.alpha(x, y), 1.0f);
            if (px.at(x, y) == 0xFF00FFFFu) ++magenta;
        }
    EXPECT_GT(magenta, px.w * px.h / 4);
}

// The animation sets built exactly as the game builds them.
struct SetCase {
    const char* dir;
    const char* first;  // the animation that plays from the start, or "" for any
    bool firstLoops;
    size_t minFrames;
};

TEST_F(DataTest, AnimationSetsNameWhatTheGamePlays) {
    const SetCase cases[] = {{"Data/Graphics/TankBase", "", true, 2},
                             {"Data/Graphics/TankTop", "Idle", true, 1},
                             {"Data/Graphics/Jeep", "", true, 2},
                             {"Data/Graphics/Smoke", "", false, 5}};
    std::vector<std::string> covered;
    for (const auto& c : cases) covered.push_back(c.dir);
    EXPECT_EQ(covered, manifestPaths({DATA_ANIMATIONS})) << "one case per set the game uses";
    InGameDir here;
    ASSERT_TRUE(here.ok);
    for (const auto& c : cases) {
        // Every line read without a fault: a faulty one would only show as a warning.
        const AnimationDescription d = readAnimationDescription(c.dir);
        EXPECT_EQ(d.failure, "") << c.dir;
        for (const DataProblem& p : d.problems) ADD_FAILURE() << describeProblem(p);
        EXPECT_EQ(missingAnimations(c.dir, d.animations), std::vector<std::string>{}) << c.dir;
        for (const AnimationLine& l : d.animations) {
            EXPECT_GT(l.speed, 0.0f) << c.dir << ": a speed of 0 never advances";
            EXPECT_TRUE(l.loop == 0 || l.loop == 1) << c.dir;
            EXPECT_TRUE(l.bounce == 0 || l.bounce == 1) << c.dir;
        }

        GAnimationSet set(c.dir);
        EXPECT_EQ(set.animations.size(), d.animations.size()) << c.dir;
        ASSERT_NE(set.current, nullptr) << c.dir;
        if (*c.first) {
            EXPECT_EQ(set.current->name, c.first) << c.dir;
        }
        EXPECT_EQ(set.current->loop, c.firstLoops) << c.dir;
        EXPECT_GE(set.current->frames.size(), c.minFrames) << c.dir;
        for (GAnimation* a : set.animations)
            for (GBitmap* frame : a->frames) {
                Bitmap b(al_load_bitmap(frame->path.c_str()));
                EXPECT_TRUE(b) << frame->path;
            }
    }
}

TEST_F(DataTest, TurretRecoilEndsAtRestAboutThePivot) {
    InGameDir here;
    ASSERT_TRUE(here.ok);
    GAnimationSet set("Data/Graphics/TankTop");
    GAnimation* idle = nullptr;
    GAnimation* shoot = nullptr;
    for (GAnimation* a : set.animations) {
        if (a->name == "Idle") idle = a;
        if (a->name == "Shoot") shoot = a;
    }
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(shoot, nullptr);
    EXPECT_FALSE(shoot->loop) << "the tank goes back to Idle once Shoot has finished";
    EXPECT_FALSE(shoot->bounce);
    ASSERT_GE(shoot->frames.size(), 2u);
    ASSERT_FALSE(idle->frames.empty());

    Bitmap rest(al_load_bitmap(idle->frames.front()->path.c_str()));
    Bitmap last(al_load_bitmap(shoot->frames.back()->path.c_str()));
    ASSERT_TRUE(rest && last);
    Pixels r = readPixels(rest.get()), l = readPixels(last.get());
    ASSERT_EQ(r.w, l.w);
    ASSERT_EQ(r.h, l.h);
    EXPECT_EQ(r.rgba, l.rgba) << "Shoot must end on the resting turret";

    // Every frame turns about pixel (16, 46): the ring is centred there, the barrel
    // reaches up from it and nothing hangs below the ring.
    std::vector<GAnimation*> both = {idle, shoot};
    for (GAnimation* a : both)
        for (GBitmap* frame : a->frames) {
            Bitmap b(al_load_bitmap(frame->path.c_str()));
            ASSERT_TRUE(b) << frame->path;
            Pixels px = readPixels(b.get());
            ASSERT_GT(px.w, 30) << frame->path;
            ASSERT_GT(px.h, 50) << frame->path;
            EXPECT_EQ(px.alpha(16, 46), 1.0f) << frame->path;
            EXPECT_EQ(px.alpha(16, 15), 1.0f) << frame->path << ": barrel";
            EXPECT_LT(px.alpha(16, px.h - 1), 0.02f) << frame->path;
            for (int k = 4; k <= 15; ++k) {
                // the outline is mirror-symmetric about x = 16, the pivot point itself
                EXPECT_NEAR(px.alpha(16 - k, 46), px.alpha(15 + k, 46), 0.15f)
                    << frame->path << " at +-" << k;
            }
        }
}

TEST_F(DataTest, FramesOfOneAnimationShareOneSize) {
    InGameDir here;
    ASSERT_TRUE(here.ok);
    for (const std::string& dir : manifestPaths({DATA_ANIMATIONS})) {
        GAnimationSet set(dir);
        int w = -1, h = -1;
        for (GAnimation* a : set.animations)
            for (GBitmap* frame : a->frames) {
                Bitmap b(al_load_bitmap(frame->path.c_str()));
                ASSERT_TRUE(b) << frame->path;
                if (w < 0) {
                    w = al_get_bitmap_width(b.get());
                    h = al_get_bitmap_height(b.get());
                }
                // a sprite keeps the size of its first frame: others would be stretched
                EXPECT_EQ(al_get_bitmap_width(b.get()), w) << frame->path;
                EXPECT_EQ(al_get_bitmap_height(b.get()), h) << frame->path;
            }
    }
}

TEST_F(DataTest, SoundsDecodeAt44100WithSignal) {
    // No sound device here: the failed install still sets up what the sample loader
    // needs (loading without it crashes), and nothing is played.
    al_install_audio();
    ASSERT_TRUE(al_init_acodec_addon());
    const std::vector<std::string> sounds = manifestPaths({DATA_SOUND, DATA_TUNE});
    ASSERT_GT(sounds.size(), 10u);
    for (const auto& rel : sounds) {
        ALLEGRO_SAMPLE* s = al_load_sample(dataPath(rel).c_str());
        ASSERT_NE(s, nullptr) << rel;
        EXPECT_EQ(al_get_sample_frequency(s), 44100u) << rel;
        ASSERT_EQ(al_get_sample_depth(s), ALLEGRO_AUDIO_DEPTH_INT16) << rel;
        const size_t n = size_t(al_get_sample_length(s)) *
                         al_get_channel_count(al_get_sample_channels(s));
        ASSERT_GT(n, 0u) << rel;
        const int16_t* data = static_cast<const int16_t*>(al_get_sample_data(s));
        int peak = 0;
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            peak = std::max(peak, std::abs(int(data[i])));
            sum += double(data[i]) * data[i];
        }
        EXPECT_GT(std::sqrt(sum / n), 0.02 * 32768) << rel << ": too quiet";
        EXPECT_LT(peak, 32767) << rel << ": clipped";
        al_destroy_sample(s);
    }
    al_uninstall_audio();
}

TEST_F(DataTest, FontLoadsAtHudAndPanelSizes) {
    const std::vector<std::string> fonts = manifestPaths({DATA_FONT});
    ASSERT_EQ(fonts.size(), 1u);
    const std::string path = dataPath(fonts[0]);
    for (int size : {16, 96}) {
        ALLEGRO_FONT* f = al_load_font(path.c_str(), size, 0);
        ASSERT_NE(f, nullptr) << size;
        EXPECT_GT(al_get_font_line_height(f), size / 2) << size;
        // the texts the HUD and the Game Over panel write
        for (const char* text : {"Score: 0123456789", "FPS: 60", "Difficulty: ", "Life: 200",
                                 "Vornheld", "Inf.", "Game Over", "Press F12 to save to .png"}) {
            EXPECT_GT(al_get_text_width(f, text), 0) << text;
        }
        // real glyphs: a font of fallback boxes would give both the same width
        EXPECT_LT(al_get_text_width(f, "1111"), al_get_text_width(f, "WWWW"));
        al_destroy_font(f);
    }
}

}  // namespace
