// Small pictures live in shared atlas pages. Drawn from there, with filtering,
// a busy scene must look as it does with a texture for every picture, and a
// real frame must hand Allegro far fewer changes of texture.
#include "all_pixels.h"
#include "heavy_fight.h"
#include "tests/unit/engine_scratch.h"

#include "app/state.h"
#include "app/tick.h"
#include "core/timestep.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "render/draw.h"
#include "render/draw_shortcuts.h"
#include "render/field_view.h"
#include "render/screen.h"
#include "resources/atlas.h"
#include "render/sprite.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/hud.h"
#include "world/tank.h"
#include "world/world.h"

#include <allegro5/allegro_opengl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

namespace {

struct Differences {
    size_t count = 0, first = 0;
    int largest = 0;
};

Differences compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    Differences d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) {
            if (d.count++ == 0) d.first = i;
            d.largest = std::max(d.largest, std::abs(a[i] - b[i]));
        }
    return d;
}

ALLEGRO_BITMAP* textureOf(ALLEGRO_BITMAP* b) {
    ALLEGRO_BITMAP* parent = al_get_parent_bitmap(b);
    return parent ? parent : b;
}

// How often the texture changes along the draws that reached Allegro: each
// change closes the held batch.
int textureChanges(const std::vector<DrawRecord>& records) {
    int n = 0;
    ALLEGRO_BITMAP* last = nullptr;
    for (const DrawRecord& d : records) {
        if (!d.issued) continue;
        if (textureOf(d.bitmap) != last) ++n;
        last = textureOf(d.bitmap);
    }
    return n;
}

// Every picture of the cache loaded again, into the atlas or each into a texture
// of its own; the GBitmap objects (and the sprites holding them) stay.
void reloadPictures(bool atlas) {
    picturesShareAtlas = atlas;
    for (const auto& b : bitmapCache) {
        if (b->path.rfind("Data/", 0) != 0) continue;  // made in memory: no file to load
        for (ALLEGRO_BITMAP** p : {&b->bitmap, &b->unfiltered, &b->resized}) {
            if (*p) al_destroy_bitmap(*p);
            *p = nullptr;
        }
        b->load();
    }
    picturesShareAtlas = true;
}

// The texels of a bitmap (or a part of it) as bytes, row after row.
std::vector<unsigned char> texels(ALLEGRO_BITMAP* b, int x, int y, int w, int h) {
    std::vector<unsigned char> out((size_t)w * h * 4);
    ALLEGRO_LOCKED_REGION* r =
        al_lock_bitmap_region(b, x, y, w, h, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!r) return {};
    for (int row = 0; row < h; ++row)
        std::memcpy(&out[(size_t)row * w * 4], (const unsigned char*)r->data + (long)row * r->pitch,
                    (size_t)w * 4);
    al_unlock_bitmap(b);
    return out;
}

// Hard pictures: every texel a different bright colour up to the very edge, so
// a filtered edge that read a neighbour in the page instead of its own edge shows.
ALLEGRO_COLOR hardPattern(int x, int y) {
    return al_map_rgb(60 + (x * 37) % 196, 60 + (y * 53) % 196, 60 + ((x + y) * 29) % 196);
}

GBitmap* hard(const std::string& name, int w, int h, float alpha = 1) {
    scratch::writePng("Data/Graphics/" + name + ".png", w, h, [=](int x, int y) {
        ALLEGRO_COLOR c = hardPattern(x, y);
        c.a = alpha;
        return c;
    });
    return getBitmap("Data/Graphics/" + name + ".png");
}

// A soft round blob fading to nothing, like the lights and the smoke.
GBitmap* soft(const std::string& name, int size, float reach, float r, float g, float b) {
    scratch::writePng("Data/Graphics/" + name + ".png", size, size, [=](int x, int y) {
        const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
        const float a = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy) / reach);
        return al_map_rgba_f(r, g, b, a);
    });
    return getBitmap("Data/Graphics/" + name + ".png");
}

// A disc with a sharp rim in a clear square: an edge of alpha inside the picture.
GBitmap* disc(const std::string& name, int size) {
    scratch::writePng("Data/Graphics/" + name + ".png", size, size, [=](int x, int y) {
        const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
        return dx * dx + dy * dy < size * size / 4.0f ? hardPattern(x, y) : al_map_rgba(0, 0, 0, 0);
    });
    return getBitmap("Data/Graphics/" + name + ".png");
}

// Many small soft and hard pictures side by side in one page, drawn in one held
// batch scaled up and down, turned, tinted, faded, mirrored both ways, about
// pivots inside and outside the picture, some across the canvas' edges.
struct AtlasScene {
    scratch::Scratch s;
    ALLEGRO_BITMAP* canvas = s.useCanvas(1024, 768, al_map_rgb(0, 0, 0));
    std::vector<GBitmap*> pictures;
    std::vector<DrawRecord> records;

    AtlasScene() {
        pictures = {hard("Piece", 6, 10),        hard("Strip", 31, 7),
                    hard("Tile", 40, 40),        hard("Wide", 128, 64),
                    hard("Glass", 23, 19, 0.6f), hard("Dot", 1, 1),
                    hard("Pole", 3, 90),         hard("Full", 256, 200),
                    soft("Light", 64, 0.5f, 1, 1, 0.6f), soft("Smoke", 32, 0.3f, 0.5f, 0.5f, 0.5f),
                    soft("Fire", 48, 0.2f, 1, 0.4f, 0.1f), soft("Glow", 17, 0.7f, 0.2f, 0.9f, 1),
                    soft("Haze", 100, 0.45f, 0.8f, 0.8f, 0.9f), disc("Coin", 37),
                    disc("Ball", 12)};
    }

    std::vector<unsigned char> draw() {
        std::mt19937 rng(29);
        auto uniform = [&](float lo, float hi) {
            return lo + (hi - lo) * (float)(rng() % 10000) / 10000.0f;
        };
        const int mirrors[] = {0, ALLEGRO_FLIP_HORIZONTAL, ALLEGRO_FLIP_VERTICAL,
                               ALLEGRO_FLIP_HORIZONTAL | ALLEGRO_FLIP_VERTICAL};
        records.clear();
        drawRecorder = &records;
        al_set_target_bitmap(canvas);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        resetBlend();
        al_hold_bitmap_drawing(true);
        for (int i = 0; i < 700; ++i) {
            GBitmap* p = pictures[rng() % pictures.size()];
            const float pw = (float)al_get_bitmap_width(p->bitmap);
            const float ph = (float)al_get_bitmap_height(p->bitmap);
            // Mostly magnified, where filtering at the edge shows most.
            const float k = rng() % 3 ? uniform(1, 7) : uniform(0.2f, 1);
            const float w = pw * k * uniform(0.7f, 1.3f), h = ph * k * uniform(0.7f, 1.3f);
            const float x = uniform(-60, 1084), y = uniform(-60, 828);
            const float angle = rng() % 4 ? uniform(-3.2f, 3.2f) : 0;
            setBlendTint(al_map_rgba_f(uniform(0.3f, 1), uniform(0.3f, 1), uniform(0.3f, 1),
                                       rng() % 3 ? 1 : uniform(0.1f, 1)));
            const int flags = mirrors[rng() % 4];
            if (rng() % 5 == 0)
                drawBitmapPivot(p, x, y, w, h, uniform(-10, pw + 10), uniform(-10, ph + 10), angle,
                                flags);
            else
                drawBitmap(p, x, y, w, h, angle, flags);
        }
        al_hold_bitmap_drawing(false);
        resetBlend();
        drawRecorder = nullptr;
        return allPixels(canvas);
    }
};

}  // namespace

TEST(Atlas, BusySceneLooksTheSameFromTheAtlasAsFromTexturesOfTheirOwn) {
    AtlasScene scene;
    reloadPictures(false);
    for (GBitmap* p : scene.pictures) ASSERT_EQ(al_get_parent_bitmap(p->bitmap), nullptr) << p->path;
    const std::vector<unsigned char> own = scene.draw();
    const int ownChanges = textureChanges(scene.records);

    reloadPictures(true);
    std::set<ALLEGRO_BITMAP*> pages;
    for (GBitmap* p : scene.pictures) {
        ASSERT_NE(al_get_parent_bitmap(p->bitmap), nullptr) << p->path;
        pages.insert(al_get_parent_bitmap(p->bitmap));
    }
    EXPECT_EQ(pages.size(), 1u);
    const std::vector<unsigned char> shared = scene.draw();
    EXPECT_GT(ownChanges, 500);
    EXPECT_EQ(textureChanges(scene.records), 1);

    // The scene covers the canvas with pictures, not a few specks.
    const std::vector<unsigned char> blank((size_t)1024 * 768 * 4, 0);
    EXPECT_GT(compare(own, blank).count, own.size() / 2);

    // The texture coordinates are now fractions of the page, not of the picture:
    // float rounding moves a filtered sample by a level here and there (0.09% of
    // the channels here), no more.
    const Differences d = compare(own, shared);
    EXPECT_LE(d.largest, 1) << "first at pixel (" << d.first / 4 % 1024 << ", "
                            << d.first / 4 / 1024 << ")";
    EXPECT_LT(d.count, own.size() / 500);
}

// Each picture alone, blown up over most of the canvas where every edge texel
// spans many pixels: upright and turned, mirrored each way, whole and trimmed.
// A border that read anything but what the picture's own texture reads at its
// edge (its neighbour in the page, or its edge where Allegro's texture of at
// least 16 texels a side has transparent ones) shows here by tens of levels.
TEST(Atlas, EachPictureBlownUpLooksTheSameFromTheAtlas) {
    AtlasScene scene;
    const int mirrors[] = {0, ALLEGRO_FLIP_HORIZONTAL, ALLEGRO_FLIP_VERTICAL,
                           ALLEGRO_FLIP_HORIZONTAL | ALLEGRO_FLIP_VERTICAL};
    std::vector<std::vector<unsigned char>> frames[2];
    for (int pass = 0; pass < 2; ++pass) {
        reloadPictures(pass == 1);
        for (GBitmap* p : scene.pictures)
            for (int flags : mirrors)
                for (float angle : {0.0f, 0.5f})
                    for (bool trim : {false, true}) {
                        al_set_target_bitmap(scene.canvas);
                        al_clear_to_color(al_map_rgb(0, 0, 0));
                        const float pw = (float)al_get_bitmap_width(p->bitmap);
                        const float ph = (float)al_get_bitmap_height(p->bitmap);
                        const float k = std::min(700 / pw, 500 / ph);
                        const DrawShortcutsForTest shortcuts({true, trim});
                        drawBitmap(p, 512.3f, 384.7f, pw * k, ph * k, angle, flags);
                        frames[pass].push_back(allPixels(scene.canvas));
                    }
    }
    size_t i = 0;
    for (GBitmap* p : scene.pictures)
        for (int flags : mirrors)
            for (float angle : {0.0f, 0.5f})
                for (bool trim : {false, true}) {
                    // Blown up a hundred times, a rounding of the sample's weight
                    // can reach two levels.
                    const Differences d = compare(frames[0][i], frames[1][i]);
                    EXPECT_LE(d.largest, 2) << p->path << " flags " << flags << " angle " << angle
                                            << (trim ? " trimmed" : "");
                    EXPECT_LT(d.count, frames[0][i].size() / 1000)
                        << p->path << " flags " << flags << " angle " << angle
                        << (trim ? " trimmed" : "");
                    ++i;
                }
}

// Each entry holds the picture's texels exactly as its own texture does, and the
// border around it what that texture gives past the picture's edge, corners included.
TEST(Atlas, EntriesCopyTheirTexelsAndWhatLiesAroundThem) {
    AtlasScene scene;
    reloadPictures(false);
    std::vector<std::vector<unsigned char>> own;
    std::vector<std::pair<int, int>> textureSizes;
    for (GBitmap* p : scene.pictures) {
        own.push_back(texels(p->bitmap, 0, 0, al_get_bitmap_width(p->bitmap),
                             al_get_bitmap_height(p->bitmap)));
        int tw = 0, th = 0;
        ASSERT_TRUE(al_get_opengl_texture_size(p->bitmap, &tw, &th));
        textureSizes.push_back({tw, th});
    }
    reloadPictures(true);
    for (size_t i = 0; i < scene.pictures.size(); ++i) {
        ALLEGRO_BITMAP* entry = scene.pictures[i]->bitmap;
        SCOPED_TRACE(scene.pictures[i]->path);
        const int w = al_get_bitmap_width(entry), h = al_get_bitmap_height(entry);
        EXPECT_EQ(texels(entry, 0, 0, w, h), own[i]);
        const int B = ATLAS_BORDER;
        const std::vector<unsigned char> ring =
            texels(al_get_parent_bitmap(entry), al_get_bitmap_x(entry) - B,
                   al_get_bitmap_y(entry) - B, w + 2 * B, h + 2 * B);
        ASSERT_EQ(ring.size(), (size_t)(w + 2 * B) * (h + 2 * B) * 4);
        // The picture's own texture has its last row at the bottom; past the
        // picture to the right and above it lie transparent texels (a texture
        // is at least 16 a side), and past its texture's edge the edge repeats.
        const int tw = textureSizes[i].first, th = textureSizes[i].second;
        const unsigned char clear[4] = {0, 0, 0, 0};
        int wrong = 0, padded = 0;
        for (int y = 0; y < h + 2 * B; ++y)
            for (int x = 0; x < w + 2 * B; ++x) {
                const int tx = std::clamp(x - B, 0, tw - 1);
                const int fromBottom = std::clamp(h - 1 - (y - B), 0, th - 1);
                const bool outside = tx >= w || fromBottom >= h;
                padded += outside;
                const unsigned char* want =
                    outside ? clear : &own[i][((size_t)(h - 1 - fromBottom) * w + tx) * 4];
                if (std::memcmp(&ring[((size_t)y * (w + 2 * B) + x) * 4], want, 4)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(padded > 0, w < tw || h < th);
    }
}

// Which pictures join a page: small ones, the placeholder of a missing file too;
// big ones, opaque ones big enough for an unfiltered copy and anything with the
// atlas off keep a texture of their own; a file that does not load stays empty.
TEST(Atlas, OnlySmallPicturesJoinAPage) {
    struct Case {
        const char* name;
        int w, h;
        bool opaque;
        bool shared;
    };
    const Case cases[] = {
        {"Tiny", 1, 1, true, true},
        {"Square", 256, 256, false, true},
        {"OpaqueSquare", 256, 256, true, false},  // has its unfiltered copy
        {"OpaqueSmaller", 255, 256, true, true},
        {"TooWide", 257, 8, false, false},
        {"TooHigh", 8, 257, false, false},
        {"Cloud", 512, 384, true, false},
        {"Ground", 1024, 768, true, false},
    };
    for (bool atlas : {true, false}) {
        scratch::Scratch s;
        picturesShareAtlas = atlas;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (atlas ? "" : ", atlas off"));
            scratch::writePng("Data/Graphics/" + std::string(c.name) + ".png", c.w, c.h,
                              al_map_rgba_f(0.5f, 0.5f, 0.5f, c.opaque ? 1 : 0.5f));
            GBitmap* b = getBitmap("Data/Graphics/" + std::string(c.name) + ".png");
            ASSERT_NE(b->bitmap, nullptr);
            EXPECT_EQ(al_get_bitmap_width(b->bitmap), c.w);
            EXPECT_EQ(al_get_bitmap_height(b->bitmap), c.h);
            EXPECT_EQ(al_get_parent_bitmap(b->bitmap) != nullptr, atlas && c.shared);
            EXPECT_FALSE(al_get_bitmap_flags(b->bitmap) & ALLEGRO_MEMORY_BITMAP);
        }
        // Two missing files: the placeholder twice, each an entry of its own.
        GBitmap* a = getBitmap("Data/Graphics/Gone.png");
        GBitmap* b = getBitmap("Data/Graphics/AlsoGone.png");
        ASSERT_TRUE(a->bitmap && b->bitmap);
        EXPECT_NE(a->bitmap, b->bitmap);
        EXPECT_EQ(al_get_bitmap_width(a->bitmap), 4);
        EXPECT_EQ(al_get_parent_bitmap(a->bitmap) != nullptr, atlas);
        scratch::writeFile("Data/Graphics/Broken.png", "not a picture");
        EXPECT_EQ(getBitmap("Data/Graphics/Broken.png")->bitmap, nullptr);
        picturesShareAtlas = true;
    }
}

// More pictures than a page holds open new pages; each picture keeps its own
// colour, and after the resources are freed (pages after their entries) they
// load again into fresh pages.
TEST(Atlas, AFullPageOpensANewOneAndFreedPagesLoadAgain) {
    scratch::Scratch s;
    const int side = 250, count = 40;  // 4 x 4 entries a page with their borders
    auto colour = [](int i) { return al_map_rgba(10 + i * 6, 250 - i * 5, (i * 47) % 256, 255); };
    auto path = [](int i) { return "Data/Graphics/Many" + std::to_string(i) + ".png"; };
    for (int i = 0; i < count; ++i) scratch::writePng(path(i), side, side, colour(i));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::set<ALLEGRO_BITMAP*> pages;
        for (int i = 0; i < count; ++i) {
            GBitmap* b = getBitmap(path(i));
            ASSERT_TRUE(b->bitmap && al_get_parent_bitmap(b->bitmap));
            pages.insert(al_get_parent_bitmap(b->bitmap));
            unsigned char want[4], got[4];
            al_unmap_rgba(colour(i), &want[0], &want[1], &want[2], &want[3]);
            for (int corner = 0; corner < 4; ++corner) {
                const std::vector<unsigned char> t =
                    texels(b->bitmap, corner % 2 ? side - 1 : 0, corner / 2 ? side - 1 : 0, 1, 1);
                ASSERT_EQ(t.size(), 4u);
                std::memcpy(got, t.data(), 4);
                EXPECT_EQ(std::memcmp(got, want, 4), 0) << "picture " << i << ", corner " << corner;
            }
        }
        EXPECT_EQ(pages.size(), 3u);
        freeResources();
    }
}

// The game's own pictures in the heavy fight: its small pictures share one page,
// and a frame changes texture a few times instead of at every other draw; drawn
// both ways the frame looks the same.
TEST(Atlas, HeavyFightSharesAPageAndChangesTextureSeldom) {
    ASSERT_TRUE(std::filesystem::exists("Data/Graphics/Background.png"))
        << "run from the game's folder";
    const float keptScale = renderScaleSetting;
    aspectRatio = 4.0f / 3.0f;
    renderScaleSetting = 1;
    HeavyFight fight(240);
    ASSERT_GT(renderList.size(), 100u);

    std::vector<unsigned char> frames[2];
    int changes[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        const bool atlas = pass == 1;
        reloadPictures(atlas);
        fight.rewind();
        std::vector<DrawRecord> records;
        drawRecorder = &records;
        al_clear_to_color(al_map_rgb(0, 0, 0));
        gameDraw();
        drawRecorder = nullptr;
        frames[pass] = allPixels(al_get_backbuffer(display));
        changes[pass] = textureChanges(records);

        std::set<ALLEGRO_BITMAP*> pictures, pages;
        int issued = 0, shared = 0;
        for (const DrawRecord& d : records) {
            if (!d.issued) continue;
            ++issued;
            pictures.insert(d.bitmap);
            if (ALLEGRO_BITMAP* page = al_get_parent_bitmap(d.bitmap)) {
                ++shared;
                pages.insert(page);
            }
        }
        SCOPED_TRACE(atlas ? "atlas" : "no atlas");
        ASSERT_GT(issued, 150);
        if (atlas) {
            EXPECT_GT(pictures.size(), 10u);
            EXPECT_EQ(pages.size(), 1u);
            EXPECT_GT(shared, issued * 9 / 10);  // all but the ground
        } else {
            EXPECT_EQ(shared, 0);
        }
    }
    EXPECT_GT(changes[0], 50);
    EXPECT_LE(changes[1], 5);
    const Differences d = compare(frames[0], frames[1]);
    EXPECT_LE(d.largest, 1);
    EXPECT_LT(d.count, frames[0].size() / 10000);
    renderScaleSetting = keptScale;
}
