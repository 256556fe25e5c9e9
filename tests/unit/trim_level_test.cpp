// The part of a picture a faded draw keeps: the level chosen for a tint, and the
// rectangles found at load for each level.
#include "render/draw.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

TEST(TrimLevel, TheHighestLevelWhoseFainterTexelsRoundToNothing) {
    struct Case {
        float tint;
        int level;
    };
    const Case cases[] = {
        {0, 192},       // nothing shows: the highest level
        {0.001f, 192},  // 191 * 0.001 = 0.19
        {0.0024f, 128}, // 191 * 0.0024 = 0.46 is too much
        {0.01f, 32},    // 47 * 0.01 = 0.47 is too much
        {0.1f, 4},      {0.15f, 3},  // 3 * 0.15 = 0.45 is not below 0.45
        {0.3f, 2},      // the muzzle light's first tick: alpha 1 rounds to 0.3
        {0.449f, 2},    {0.45f, 1}, {0.5f, 1}, {1, 1},
        {NAN, 1},       // an unknown tint keeps every texel of alpha > 0
    };
    for (const Case& c : cases) EXPECT_EQ(TRIM_LEVELS[trimLevelFor(c.tint)], c.level) << c.tint;
}

// A picture's alpha as Allegro locks an OpenGL bitmap: rows bottom up (a
// negative pitch) and four bytes a texel, the colour bytes set so that reading
// them as alpha would show.
struct Locked {
    int w, h;
    std::vector<unsigned char> bytes;
    Locked(int w_, int h_, const std::vector<unsigned char>& alpha) : w(w_), h(h_) {
        bytes.assign((size_t)w * h * 4, 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bytes[((size_t)(h - 1 - y) * w + x) * 4 + 3] = alpha[y * w + x];
    }
    int at(int x, int y) const { return bytes[((size_t)(h - 1 - y) * w + x) * 4 + 3]; }
    void find(TexelRect* parts) const {
        findShownParts(bytes.data() + (size_t)(h - 1) * w * 4 + 3, w, h, -(long)w * 4, 4, parts);
    }
};

static std::string text(const TexelRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

struct Profile {
    const char* what;
    Locked picture;
    std::vector<std::pair<float, std::string>> parts;  // tint, the part kept
};

static std::vector<Profile> profiles() {
    std::vector<unsigned char> gaussian(20 * 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const float dx = x - 8.5f, dy = y - 6.5f;
            gaussian[y * 20 + x] =
                (unsigned char)std::lround(255 * std::exp(-(dx * dx + dy * dy) / 12));
        }
    return {
        {"opaque: all of it at any tint",
         Locked(5, 4, std::vector<unsigned char>(20, 255)),
         {{1, "0,0 5x4"}, {0.01f, "0,0 5x4"}, {0, "0,0 5x4"}}},
        {"faint everywhere, no texel transparent",
         Locked(6, 6, std::vector<unsigned char>(36, 10)),
         {{1, "0,0 6x6"}, {0.05f, "0,0 6x6"}, {0.04f, "0,0 0x0"}, {0, "0,0 0x0"}}},
        {"wholly transparent", Locked(4, 4, std::vector<unsigned char>(16, 0)),
         {{1, "0,0 0x0"}, {0.5f, "0,0 0x0"}}},
        {"one texel in the corner, with one around it",
         Locked(5, 5, {200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       0,   0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {{1, "0,0 2x2"}, {0, "0,0 2x2"}}},
        {"a ramp across",
         Locked(8, 3, {0, 1, 2, 4, 8, 16, 64, 255, 0, 1, 2, 4, 8, 16, 64, 255,
                       0, 0, 0, 0, 0, 0,  0,  0}),
         {{1, "0,0 8x3"}, {0.5f, "0,0 8x3"}, {0.1f, "2,0 6x3"}, {0.01f, "5,0 3x3"},
          {0, "6,0 2x3"}}},
        {"a soft blob off the centre", Locked(20, 12, gaussian), {}},
    };
}

TEST(TrimLevel, PartsKeptForATint) {
    for (const Profile& p : profiles()) {
        TexelRect parts[TRIM_LEVEL_COUNT];
        p.picture.find(parts);
        for (const auto& e : p.parts)
            EXPECT_EQ(text(parts[trimLevelFor(e.first)]), e.second)
                << p.what << ", tint " << e.first;
    }
}

// Whatever the tint, a texel that can show is kept with every texel around it
// that filtering reads; and a fainter tint never keeps more.
TEST(TrimLevel, EveryTexelThatCanShowIsKeptWithItsNeighbours) {
    for (const Profile& p : profiles()) {
        TexelRect parts[TRIM_LEVEL_COUNT];
        p.picture.find(parts);
        long keptBefore = (long)p.picture.w * p.picture.h;
        for (int i = 0; i <= 1000; ++i) {
            const float tint = 1 - i / 1000.0f;
            const TexelRect& r = parts[trimLevelFor(tint)];
            const long kept = (long)r.w * r.h;
            EXPECT_LE(kept, keptBefore) << p.what << ", tint " << tint;
            keptBefore = kept;
            for (int y = 0; y < p.picture.h; ++y)
                for (int x = 0; x < p.picture.w; ++x) {
                    if (p.picture.at(x, y) * tint < 0.5f) continue;
                    const bool inside = r.x <= std::max(0, x - 1) && r.y <= std::max(0, y - 1) &&
                                        r.x + r.w >= std::min(p.picture.w, x + 2) &&
                                        r.y + r.h >= std::min(p.picture.h, y + 2);
                    EXPECT_TRUE(inside) << p.what << ", tint " << tint << ", texel " << x << ","
                                        << y << ", kept " << text(r);
                }
        }
    }
}
