// Renders a busy test scene through the engine (a few hundred sprites with
// mixed depths, tints, shadows, trails and pivots, plus text), saves the back
// buffer as a PNG to look at, and prints what drawing and updating cost.
//   cmake --build build --target scene_demo && tests/with-xvfb.sh build/scene_demo [out.png] [sprites]
#include "core/mathutil.h"
#include "render/action.h"
#include "render/draw.h"
#include "render/drawing_setup.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "render/textdraw.h"
#include "resources/resource.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Pictures are drawn here with straight alpha and written as PNG files, so they
// reach the engine the way the game's data does (loaded and premultiplied).
static GBitmap* makePicture(const std::string& name, int w, int h, void (*paint)(int, int)) {
    ALLEGRO_BITMAP* b = createMemoryBitmap(w, h);
    ALLEGRO_STATE state;
    // Painting changes both the target and the blender, so both are saved here. Restoring them
    // also takes the target off b before b is destroyed.
    al_store_state(&state, ALLEGRO_STATE_TARGET_BITMAP | ALLEGRO_STATE_BLENDER);
    al_set_target_bitmap(b);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);  // write straight pixels
    paint(w, h);
    al_restore_state(&state);
    const std::string path = "/tmp/vornheld_scene_" + name + ".png";
    al_save_bitmap(path.c_str(), b);
    al_destroy_bitmap(b);
    GBitmap* loaded = getBitmap(path);  // loads at once: the display exists
    // The file has to last until getBitmap has read it, so it is removed only now.
    std::remove(path.c_str());
    return loaded;
}

// Each 16 pixel tile gets one of five brightness steps from 0.55 to 0.63. Tile (1, 0) gives 7 % 5
// = 2, so v is 0.59; tile (1, 1) gives 20 % 5 = 0, so v is 0.55. On the 4 by 4 dot the loops run
// once and the clipped tile fills it with one flat colour.
static void paintGround(int w, int h) {
    for (int y = 0; y < h; y += 16)
        for (int x = 0; x < w; x += 16) {
            const float v = 0.55f + 0.08f * (((x / 16) * 7 + (y / 16) * 13) % 5) / 4.0f;
            al_draw_filled_rectangle(x, y, x + 16, y + 16,
                                     al_map_rgb_f(v + 0.2f, v + 0.1f, v - 0.15f));
        }
}

// The yellow triangle has its tip at the top edge, so the hull faces up in its picture.
static void paintHull(int w, int h) {
    al_draw_filled_rounded_rectangle(2, 2, w - 2, h - 2, 5, 5, al_map_rgb(90, 110, 60));
    al_draw_filled_rectangle(2, 2, 8, h - 2, al_map_rgb(40, 40, 40));
    al_draw_filled_rectangle(w - 8, 2, w - 2, h - 2, al_map_rgb(40, 40, 40));
    al_draw_filled_triangle(w / 2 - 6, 10, w / 2 + 6, 10, w / 2, 2, al_map_rgb(230, 220, 120));
}

// The ring's centre is at (w / 2, h - 14), which is (16, 46) in the 32 by 60 picture. buildScene
// sets the pivot to the same point, so change both together.
static void paintTurret(int w, int h) {
    al_draw_filled_rectangle(w / 2 - 3, 0, w / 2 + 3, h - 16, al_map_rgb(60, 70, 40));
    al_draw_filled_circle(w / 2, h - 14, 12, al_map_rgb(110, 130, 70));
}

// Paints from the rim inwards. The blender set in makePicture replaces pixels, so each smaller
// circle overwrites the middle of the last one; with normal blending the alphas would build up. At
// width 64, r = 32 gives alpha 0 and r = 16 gives t = 0.5, alpha 0.5 and colour (1, 0.75, 0.3).
static void paintGlow(int w, int h) {
    for (int r = w / 2; r > 0; --r) {
        const float t = (float)r / (w / 2);
        al_draw_filled_circle(w / 2, h / 2, r,
                              al_map_rgba_f(1, 1 - 0.5f * t, 0.6f - 0.6f * t, 1 - t));
    }
}

static void paintMissile(int w, int h) {
    al_draw_filled_rectangle(w / 2 - 2, 4, w / 2 + 2, h - 2, al_map_rgb(220, 220, 230));
    al_draw_filled_triangle(w / 2 - 2, 4, w / 2 + 2, 4, w / 2, 0, al_map_rgb(200, 40, 30));
    al_draw_filled_triangle(w / 2 - 5, h, w / 2 + 5, h, w / 2, h - 6, al_map_rgb(120, 120, 120));
}

static float frand(float lo, float hi) { return lo + (hi - lo) * (float)rand() / (float)RAND_MAX; }

// The motion added to a sprite at each step: pixels for vx and vy, radians for spin. The pointer
// is only borrowed, so movers must not be stepped once the sprites are destroyed.
struct Mover {
    GSprite* sprite;
    float vx, vy, spin;
};

// Kinds repeat in fives, so 300 sprites make 60 of each, with the background on top of that count.
// A count of zero or less leaves just the background.
static void buildScene(int count, std::vector<Mover>& movers) {
    GBitmap* ground = makePicture("ground", 256, 256, paintGround);
    GBitmap* hull = makePicture("hull", 40, 56, paintHull);
    GBitmap* turret = makePicture("turret", 32, 60, paintTurret);
    GBitmap* glow = makePicture("glow", 64, 64, paintGlow);
    GBitmap* missile = makePicture("missile", 12, 32, paintMissile);

    GSprite* bg = addSprite(new GSprite(ground, 512, 384, 4, 0, al_map_rgb_f(1, 1, 1)));
    // Larger depths are drawn later, so -1 keeps the ground under the movers, whose depths start
    // at 1.
    bg->depth = -1;
    for (int i = 0; i < count; ++i) {
        const int kind = i % 5;
        const float x = frand(40, 984), y = frand(40, 728);
        GSprite* s = nullptr;
        Mover m{nullptr, 0, 0, 0};
        switch (kind) {
        case 0:  // hulls with shadows, tinted towards a colour
            s = new GSprite(hull, x, y, 1, frand(0, 6.28f),
                            al_map_rgb_f(frand(0.6f, 1), frand(0.6f, 1), frand(0.6f, 1)));
            s->depth = 1;
            s->shadowOffset = 6;
            break;
        case 1:  // turrets turning about their ring, some with rotation trails
            s = new GSprite(turret, x, y, 1.2f, frand(0, 6.28f), al_map_rgb_f(1, 1, 1));
            s->depth = 4;
            s->pivotX = 16;
            s->pivotY = 46;
            s->shadowOffset = 4;
            // Turrets come at i = 1, 6, 11, 16, so the even test gives every other one a trail.
            s->useMotionBlur = i % 2 == 0;
            m.spin = 0.12f;
            break;
        case 2:  // translucent glows, faded by actions
            s = new GSprite(glow, x, y, frand(0.5f, 2), 0,
                            al_map_rgba_f(1, 1, 1, frand(0.3f, 0.9f)));
            s->depth = 6;
            tintSpriteTo(s, 1, 0.5f, 0.2f, 0.2f, 120);
            scaleSpriteTo(s, 2, 120);
            break;
        case 3:  // fast missiles with motion trails
            s = new GSprite(missile, x, y, 1.5f, 0, al_map_rgb_f(1, 1, 1));
            s->depth = 2;
            s->useMotionBlur = true;
            m.vx = frand(-30, 30);
            m.vy = frand(-30, 30);
            // atan2 gives 0 for a flight to the right, but the missile's picture points up, so a
            // quarter turn is added. A velocity of (10, 0) gives an angle of 1.57, which turns the
            // nose from up to right.
            s->angle = std::atan2(m.vy, m.vx) + 1.5707964f;
            break;
        default:  // red-tinted half-transparent hulls above everything, one shadowed
            s = new GSprite(hull, x, y, 0.8f, frand(0, 6.28f), al_map_rgba_f(1, 0.3f, 0.3f, 0.5f));
            s->depth = 7;
            // This kind comes at i = 4, 9, 14, so shadows alternate: none at 4, an offset of 8 at
            // 9.
            s->shadowOffset = i % 2 ? 8 : 0;
            break;
        }
        m.sprite = addSprite(s);
        movers.push_back(m);
    }
}

// Moves by a fixed amount per call, not by elapsed time, so a slow machine reaches the same
// positions at the same frame. Nothing wraps at the edges: a missile at 30 pixels a step can leave
// the display.
static void step(std::vector<Mover>& movers) {
    for (Mover& m : movers) {
        m.sprite->x += m.vx;
        m.sprite->y += m.vy;
        m.sprite->angle += m.spin;
    }
    updateSprites(1.0);
}

static void drawHud(GFont* font) {
    drawOutlinedText(font, "Vornheld engine scene", 20, 16, 32, 0, al_map_rgb(255, 230, 120));
    drawText(font, "plain text, half transparent", 20, 56, 20, 0, al_map_rgba_f(1, 1, 1, 0.5f));
}

// The display must be open before the font and pictures are loaded, and the seed set before
// buildScene draws its random numbers. A sprite count that is not a number reads as 0.
int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "scene.png";
    const int count = argc > 2 ? atoi(argv[2]) : 300;
    srand(42);
    if (!installDrawingAddons() || !openPlainDisplay(1024, 768)) return 1;
    GFont* font = getFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

    std::vector<Mover> movers;
    buildScene(count, movers);
    updateSprites(1.0);  // registered sprites join the draw order
    for (int frame = 0; frame < 40; ++frame) {
        al_clear_to_color(al_map_rgb(0, 0, 0));
        drawSprites();
        drawHud(font);
        // Saved before the flip, because the back buffer's contents are not guaranteed after it.
        // By this frame the movers have taken 39 steps.
        if (frame == 39) al_save_bitmap(out, al_get_backbuffer(display));
        al_flip_display();
        step(movers);
    }
    printf("saved %s: %zu sprites, %ld bitmap draws in the last frame set\n", out,
           renderList.size(), drawCallCount);

    // Cost figures (software OpenGL under Xvfb here): whole frames, then the
    // per-tick update with its draw-order rebuild on a large list.
    const int frames = 100;
    // Taken before the loop so that the draws of the first 40 frames drop out of the average.
    const long drawsBefore = drawCallCount;
    double t0 = al_get_time();
    for (int frame = 0; frame < frames; ++frame) {
        al_clear_to_color(al_map_rgb(0, 0, 0));
        drawSprites();
        drawHud(font);
        al_flip_display();
        step(movers);
    }
    // Seconds to milliseconds, shared over the frames: 2.5 s for 100 frames prints 25 ms. The flip
    // is inside the timed loop, so any wait for the screen counts too.
    const double perFrame = (al_get_time() - t0) * 1000 / frames;
    printf("draw + update: %.2f ms per frame, %.0f bitmap draws per frame\n", perFrame,
           (double)(drawCallCount - drawsBefore) / frames);

    destroyAllSprites();
    GBitmap* dot = makePicture("dot", 4, 4, paintGround);
    // Few distinct depths for many sprites, so the update meets long runs of equal ones: about
    // 2500 a layer at 20000. The 8 in the rand() below is this array's length.
    const float layers[] = {-1, -0.5f, 1, 2, 4, 6, 7, 10};
    for (int n : {1000, 5000, 20000}) {
        // Each size starts from an empty list; otherwise the 5000 run would really time 6000.
        destroyAllSprites();
        for (int i = 0; i < n; ++i)
            addSprite(new GSprite(dot, 0, 0, 1, 0, al_map_rgb_f(1, 1, 1)))->depth =
                layers[rand() % 8];
        // The clock starts after the sprites are made, but the first update, which takes them into
        // the draw order, is part of the average of 50.
        t0 = al_get_time();
        const int updates = 50;
        for (int u = 0; u < updates; ++u) updateSprites(1.0);
        printf("updateSprites with %5d sprites: %.3f ms\n", n,
               (al_get_time() - t0) * 1000 / updates);
    }
    // Sprites go before the bitmaps they draw with, and the display goes last because loaded
    // bitmaps can belong to it.
    destroyAllSprites();
    freeResources();
    al_destroy_display(display);
    return 0;
}
