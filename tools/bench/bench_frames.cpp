// Frame-cost benchmark: runs the real game state through scripted play and
// prints what it costs. Run from a game folder (Data/ present), e.g.
//   cd build/game && ../../tests/with-xvfb.sh ../bench_frames fight 1800
// Modes:
//   fight [ticks] [plain|noreplay] [stall]  the heavy fight, unpaced: draw, update
//                    and tick times, the same frames replayed as bare Allegro calls,
//                    drawn area, the tick against a bare background frame; "plain"
//                    draws every call as before the skips, to compare; "noreplay"
//                    leaves the replays out (slow on a big window); "stall" sleeps
//                    2 s in the middle tick and tells how long the scale moved
//   play [seconds]   ordinary driving and firing paced by a 60 Hz timer: the FPS
//                    the HUD shows
//   sprites [n] [t]  updateSprites alone at 1 000, 5 000 and 20 000 sprites (or
//                    only n), t timed updates each; no display needed
//   tankend          resident memory around the tank's destruction
//   shots [tick] [png]  one frame of the fight drawn the plain way and as now,
//                    side by side in one picture
// A WxH argument anywhere sets the window's size (1024x768 by default; the X
// screen must be at least as big); BENCH_RENDER_SCALE=auto|0.5..1 sets the
// field's render scale (auto, as shipped, by default).
#include "anim/animation.h"
#include "app/tick.h"
#include "core/mathutil.h"
#include "core/timestep.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "player/effects.h"
#include "player/explosion.h"
#include "player/player.h"
#include "render/action.h"
#include "render/draw.h"
#include "render/draw_shortcuts.h"
#include "render/drawing_setup.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/scenery.h"
#include "screens/screenshot.h"
#include "world/world.h"

// The same tool builds against versions from before the render scale, to compare.
#if __has_include("render/field_view.h")
#include "render/field_view.h"
#define BENCH_HAS_RENDER_SCALE 1
#else
#define BENCH_HAS_RENDER_SCALE 0
#endif
#if __has_include("render/gl_direct.h")
#include "render/gl_direct.h"
#else
static bool blitsAllowed = false;
static bool blitOnto(ALLEGRO_BITMAP*, int, int, int, int) { return false; }
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

// The field's scale now (1 in builds without it), and what the run was set to.
static float currentFieldScale() {
#if BENCH_HAS_RENDER_SCALE
    return fieldScale();
#else
    return 1;
#endif
}
static std::string renderScaleName() {
#if BENCH_HAS_RENDER_SCALE
    if (renderScaleSetting == RENDER_SCALE_AUTO) return "render scale auto";
    char buf[48];
    snprintf(buf, sizeof buf, "render scale %.2f", renderScaleSetting);
    return buf;
#else
    return "no render scale in this build";
#endif
}
static void printScales(const std::vector<double>& scales);
// A 2 s stall in the middle of a fight: how long the automatic scale moves for it.
static bool fightStalls = false;

static double fixedClock = 0;
static double benchClock() { return fixedClock; }

static double secondsOf(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
// CPU time of every thread (the software renderer draws on its own threads).
static double processCpu() { return secondsOf(CLOCK_PROCESS_CPUTIME_ID); }
static double threadCpu() { return secondsOf(CLOCK_THREAD_CPUTIME_ID); }

static std::string loadAverage() {
    char buf[128] = "?";
    if (FILE* f = fopen("/proc/loadavg", "r")) {
        if (!fgets(buf, sizeof buf, f)) buf[0] = 0;
        fclose(f);
    }
    buf[strcspn(buf, "\n")] = 0;
    return buf;
}

static double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = fopen("/proc/self/statm", "r")) {
        if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        fclose(f);
    }
    return resident * (double)sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

struct Figures {
    double median, p95, max;
};
static Figures figuresOf(std::vector<double> v) {
    if (v.empty()) return {0, 0, 0};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 95 / 100], v.back()};
}
static void printFigures(const char* name, const std::vector<double>& v, const char* unit) {
    const Figures f = figuresOf(v);
    printf("  %-34s median %7.2f  p95 %7.2f  max %7.2f %s\n", name, f.median, f.p95, f.max, unit);
}

// The screen area a draw of the part (rx, ry, rw, rh) of its picture covers:
// the quad clipped to the target rectangle.
static double clippedArea(const DrawRecord& d, float W, float H, float rx, float ry, float rw,
                          float rh) {
    const float c = std::cos(d.angle), s = std::sin(d.angle);
    std::vector<std::pair<float, float>> poly;
    const float corners[4][2] = {{rx, ry}, {rx + rw, ry}, {rx + rw, ry + rh}, {rx, ry + rh}};
    for (const auto& k : corners) {
        const float lx = (k[0] - d.cx) * d.sx, ly = (k[1] - d.cy) * d.sy;
        poly.push_back({d.x + lx * c - ly * s, d.y + lx * s + ly * c});
    }
    // Sutherland-Hodgman against the four edges.
    auto clip = [&](auto inside, auto cross) {
        std::vector<std::pair<float, float>> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const auto a = poly[i], b = poly[(i + 1) % poly.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
        poly.swap(out);
    };
    auto atX = [](std::pair<float, float> a, std::pair<float, float> b, float x) {
        const float t = (x - a.first) / (b.first - a.first);
        return std::make_pair(x, a.second + t * (b.second - a.second));
    };
    auto atY = [](std::pair<float, float> a, std::pair<float, float> b, float y) {
        const float t = (y - a.second) / (b.second - a.second);
        return std::make_pair(a.first + t * (b.first - a.first), y);
    };
    clip([](auto p) { return p.first >= 0; }, [&](auto a, auto b) { return atX(a, b, 0); });
    clip([&](auto p) { return p.first <= W; }, [&](auto a, auto b) { return atX(a, b, W); });
    clip([](auto p) { return p.second >= 0; }, [&](auto a, auto b) { return atY(a, b, 0); });
    clip([&](auto p) { return p.second <= H; }, [&](auto a, auto b) { return atY(a, b, H); });
    double area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const auto a = poly[i], b = poly[(i + 1) % poly.size()];
        area += (double)a.first * b.second - (double)b.first * a.second;
    }
    return std::fabs(area) / 2;
}

static double clippedArea(const DrawRecord& d, float W, float H) {
    return clippedArea(d, W, H, 0, 0, (float)al_get_bitmap_width(d.bitmap),
                       (float)al_get_bitmap_height(d.bitmap));
}

// The recorded frame as bare Allegro calls in one held batch, timed with its
// clear and flip like the game's frame.
static double replay(const std::vector<DrawRecord>& rec, const std::vector<char>& keep,
                     double* cpu) {
    const double w0 = al_get_time(), c0 = processCpu();
    al_clear_to_color(al_map_rgb_f(0, 0, 0));
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
    al_hold_bitmap_drawing(true);
    for (size_t i = 0; i < rec.size(); ++i) {
        if (!keep[i]) continue;
        const DrawRecord& d = rec[i];
        al_draw_tinted_scaled_rotated_bitmap(d.bitmap, premultiplied(d.colour), d.cx, d.cy, d.x,
                                             d.y, d.sx, d.sy, d.angle, 0);
    }
    al_hold_bitmap_drawing(false);
    al_flip_display();
    *cpu = (processCpu() - c0) * 1000;
    return (al_get_time() - w0) * 1000;
}

// Fills the processor's caches with other memory. Frames drawn back to back keep
// the picture and the window (8 MB each at full HD) in a large last-level cache,
// as much of them as the rest of the machine leaves there: that figure swings
// from run to run. With the caches filled first it holds steady.
volatile unsigned cacheSink;  // keeps the reads below
static void coolCaches() {
    long size = sysconf(_SC_LEVEL3_CACHE_SIZE);
    if (size <= 0) size = 32L << 20;
    static std::vector<unsigned char> other;
    if (other.size() < (size_t)size * 2) other.assign((size_t)size * 2, 1);
    // Read, not written: no dirty lines for the frame to write back.
    unsigned sum = 0;
    for (size_t i = 0; i < other.size(); i += 64) sum += other[i];
    cacheSink = sum;
}

// A frame's medians: wall and process CPU drawn back to back, and wall with the
// caches cooled before it (frames of the two kinds alternate, 200 of each).
struct FrameCost {
    double wall, cpu, cold;
};
template <class Draw>
static FrameCost timeFrames(Draw draw) {
    std::vector<double> wall, cpu, cold;
    for (int i = 0; i < 400; ++i) {
        const bool cooled = i % 2 == 1;
        if (cooled) coolCaches();
        const double w0 = al_get_time(), c0 = processCpu();
        draw();
        al_flip_display();
        const double ms = (al_get_time() - w0) * 1000;
        if (cooled) {
            cold.push_back(ms);
        } else {
            wall.push_back(ms);
            cpu.push_back((processCpu() - c0) * 1000);
        }
    }
    return {figuresOf(wall).median, figuresOf(cpu).median, figuresOf(cold).median};
}
static void printFrameCost(const char* name, const FrameCost& c) {
    printf("  %-34s %7.2f ms  %7.2f ms  %7.2f ms\n", name, c.wall, c.cpu, c.cold);
}

// What any frame costs before the fight adds to it: the clear and the flip, and
// the full-screen background drawn as before (blended, filtered) and as now.
// Returns the last.
static FrameCost printFrameFloor() {
    GBitmap* ground = getBitmap("Data/Graphics/Background.png");
    const float W = (float)displayWidthPx(), H = (float)displayHeightPx();
    const char* names[] = {"clear and flip", "+ background, blended and filtered",
                           "+ background as drawn now"};
    printf(" fixed cost of a frame (medians; wall, process CPU, wall with the caches cooled"
           " first):\n");
    FrameCost now{};
    for (int kind = 0; kind < 3; ++kind) {
        now = timeFrames([&] {
            al_clear_to_color(al_map_rgb_f(0, 0, 0));
            setDrawShortcuts({kind == 2, true});
            if (kind > 0) drawBitmap(ground, W / 2, H / 2, W, H, 0, 0);
            setDrawShortcuts({});
        });
        printFrameCost(names[kind], now);
    }
#if BENCH_HAS_RENDER_SCALE
    // The half-size field alone (the ground copied into it, it copied up), the
    // copies drawn as textures and blitted by the driver.
    const float keptScale = renderScaleSetting;
    const bool keptBlits = blitsAllowed;
    renderScaleSetting = 0.5f;
    for (int blits = 0; blits < 2; ++blits) {
        blitsAllowed = blits == 1;
        printFrameCost(blits ? "+ half field, copies blitted" : "+ half field, copies drawn",
                       timeFrames([&] {
                           beginField();
                           drawBitmap(ground, W / 2, H / 2, W, H, 0, 0);
                           endField();
                       }));
    }
    renderScaleSetting = keptScale;
    blitsAllowed = keptBlits;
    releaseFieldView();
#endif
    return now;
}

static void startFight() {
    gameEnter();
    seedWorld(1234);  // the same fight every run
    // A long fight: plenty of ammunition, the flamethrower held, jeeps allowed to pile up.
    world.weaponSlots[2].ammo = 1000000;
    world.selectedSlot = 2;
    world.difficulty = 200;
}

static void keepTankAlive() {
    if (world.player && world.player->life > 0) world.player->life = 200;
}

// A command as the player's hands would give it, the cursor in display pixels.
static TickCommand scripted(float throttle, float steer, bool boost, bool gun, bool weapon,
                            float cursorX, float cursorY) {
    static float lastX = 0, lastY = 0;
    TickCommand cmd;
    cmd.play.throttle = throttle;
    cmd.play.steer = steer;
    cmd.play.boost = boost;
    cmd.play.fireGun = gun;
    cmd.play.fireWeapon = weapon;
    cmd.cursorPrevX = lastX;
    cmd.cursorPrevY = lastY;
    cmd.cursorX = lastX = cursorX;
    cmd.cursorY = lastY = cursorY;
    cmd.play.aimX = toVirtualX(cursorX);
    cmd.play.aimY = toVirtualY(cursorY);
    return cmd;
}

// A cursor offset given for a 768-pixel-high display, from the centre of this one:
// the same aim in the field at every size.
static float aroundCentreX(float dx) { return displayWidthPx() / 2 + dx * displayHeightPx() / 768; }
static float aroundCentreY(float dy) { return displayHeightPx() / 2 + dy * displayHeightPx() / 768; }

// One tick's command of the heavy fight: driving in circles, flamethrower held,
// the turret sweeping round.
static TickCommand fightCommand(int t) {
    const float a = t * 0.05f;
    return scripted(1, 1, false, false, true, aroundCentreX(300 * cosf(a)),
                    aroundCentreY(300 * sinf(a)));
}

// The game's state with a clock that moves one frame for each picture drawn,
// whatever the drawing cost: every tick is exactly one frame long.
static void drawOnFixedClock() {
    gameDraw();
    fixedClock += 1.0 / 60.0;
}
static AppState fixedClockGame() {
    AppState game = gameState();
    game.draw = drawOnFixedClock;
    return game;
}

// A tick of the fight as the game runs it.
static void fightTick(const AppState& game, int t, bool tankLives) {
    runTick(game, [&] {
        if (tankLives) keepTankAlive();
        return fightCommand(t);
    });
}

static bool fightReplays = true;

// One counted tick of the fight: its times, and what its frame asked to draw.
// Areas are in screens (the display's area is 1).
struct FightTick {
    double drawMs, updateMs, tickMs;     // wall
    double drawCpu, updateCpu, tickCpu;  // process CPU
    double scale, live;
    double calls, issuedCalls, textureChanges;
    double areaAll, areaIssued, areaIssuedWhole, areaIssuedClear, areaShown;
    double bareMs, bareCpu, visibleMs, visibleCpu;  // the replays; 0 where not run
};

// Everything the fight measured, printed once it is over.
struct FightFigures {
    std::vector<FightTick> ticks;
    bool replayed = false;
    std::vector<double> bareFrameMs;  // the bare background frame, every 4th tick
    // Screen area summed over the ticks, by picture: that shows, and that was drawn.
    std::map<ALLEGRO_BITMAP*, double> shownByPicture, drawnByPicture;
    int scaleChanges = 0;
    float scaleBeforeStall = 0;
    int movedByStall = 0;
};

// One field of every counted tick; nothing for a replay that did not run.
static std::vector<double> series(const FightFigures& f, double FightTick::*field) {
    std::vector<double> out;
    const bool replayField = field == &FightTick::bareMs || field == &FightTick::bareCpu ||
                             field == &FightTick::visibleMs || field == &FightTick::visibleCpu;
    if (replayField && !f.replayed) return out;
    for (const FightTick& t : f.ticks) out.push_back(t.*field);
    return out;
}

// The bare background frame as the game draws it now: its copy at the display's
// size, blitted or drawn unblended.
static ALLEGRO_BITMAP* makeBareFrame(float W, float H) {
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(flags & ~(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR));
    ALLEGRO_BITMAP* bare = al_create_bitmap((int)W, (int)H);
    al_set_new_bitmap_flags(flags);
    GBitmap* ground = getBitmap("Data/Graphics/Background.png");
    al_set_target_bitmap(bare);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_draw_scaled_bitmap(ground->bitmap, 0, 0, (float)al_get_bitmap_width(ground->bitmap),
                          (float)al_get_bitmap_height(ground->bitmap), 0, 0, W, H, 0);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
    al_set_target_backbuffer(display);
    return bare;
}

static double timeBareFrame(ALLEGRO_BITMAP* bare, float W, float H) {
    const double b0 = al_get_time();
    al_clear_to_color(al_map_rgb_f(0, 0, 0));
    if (!blitOnto(bare, 0, 0, (int)W, (int)H)) {
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
        al_draw_bitmap(bare, 0, 0, 0);
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
    }
    al_flip_display();
    return (al_get_time() - b0) * 1000;
}

// The loaded picture behind an Allegro bitmap, or null for one made in memory.
static GBitmap* loadedPictureOf(ALLEGRO_BITMAP* bitmap) {
    static std::map<ALLEGRO_BITMAP*, GBitmap*> found;
    GBitmap*& b = found[bitmap];
    if (!b)
        for (const auto& c : bitmapCache)
            if (c->bitmap == bitmap) b = c.get();
    return b;
}

// What one frame's draws cost in calls, texture changes and area; marks in
// `visible` the draws that show at all.
static void measureScene(const std::vector<DrawRecord>& rec, float W, float H, FightTick& tick,
                         FightFigures& f, std::vector<char>& visible) {
    visible.assign(rec.size(), 0);
    double aAll = 0, aIssued = 0, aIssuedWhole = 0, aIssuedClear = 0, aShown = 0, nIssued = 0,
           nChanges = 0;
    ALLEGRO_BITMAP* lastTexture = nullptr;
    for (size_t i = 0; i < rec.size(); ++i) {
        const DrawRecord& d = rec[i];
        const double a = clippedArea(d, W, H);
        aAll += a;
        if (d.issued) {
            const double drawn = clippedArea(d, W, H, d.rx, d.ry, d.rw, d.rh);
            aIssued += drawn;
            f.drawnByPicture[d.bitmap] += drawn;
            aIssuedWhole += a;
            // As the trim drew it before it knew the tint: alpha > 0 and one
            // around, which holds any part a tint chose.
            GBitmap* b = loadedPictureOf(d.bitmap);
            const bool trimmed =
                d.rw < al_get_bitmap_width(d.bitmap) || d.rh < al_get_bitmap_height(d.bitmap);
            aIssuedClear += trimmed && b ? clippedArea(d, W, H, (float)b->shownFrom[0].x,
                                                       (float)b->shownFrom[0].y,
                                                       (float)b->shownFrom[0].w,
                                                       (float)b->shownFrom[0].h)
                                         : a;
            ++nIssued;
            // Allegro flushes its batch when the texture under the picture changes.
            ALLEGRO_BITMAP* parent = al_get_parent_bitmap(d.bitmap);
            ALLEGRO_BITMAP* texture = parent ? parent : d.bitmap;
            if (texture != lastTexture) ++nChanges;
            lastTexture = texture;
        }
        if (premultiplied(d.colour).a > 0 && a > 0) {
            aShown += a;
            f.shownByPicture[d.bitmap] += a;
            visible[i] = 1;
        }
    }
    const double screen = W * H;
    tick.areaAll = aAll / screen;
    tick.areaIssued = aIssued / screen;
    tick.areaIssuedWhole = aIssuedWhole / screen;
    tick.areaIssuedClear = aIssuedClear / screen;
    tick.areaShown = aShown / screen;
    tick.calls = (double)rec.size();
    tick.issuedCalls = nIssued;
    tick.textureChanges = nChanges;
}

// The fight's ticks, each timed and its frame measured; the bare background
// frame is timed between them, so that both see the same machine: its load and
// speed drift over a run.
static FightFigures playFight(int ticks, float W, float H, std::string* loadBefore) {
    clockNow = benchClock;
    resetTimeStep();
    startFight();
    const AppState game = fixedClockGame();
    ALLEGRO_BITMAP* bare = makeBareFrame(W, H);
    FightFigures f;
    f.replayed = fightReplays;
    std::vector<DrawRecord> rec;
    std::vector<char> visible;
    *loadBefore = loadAverage();
    const int stallAt = fightStalls ? ticks / 2 : -1;
    for (int t = 0; t < ticks; ++t) {
        rec.clear();
        drawRecorder = &rec;
        const float scaleBefore = currentFieldScale();
        const double t0 = al_get_time(), c0 = processCpu();
        double t1 = 0, c1 = 0;  // the picture is on the screen: the update follows
        runTick(game, [&] {
            t1 = al_get_time(), c1 = processCpu();
            drawRecorder = nullptr;
            keepTankAlive();
            if (t == stallAt) usleep(2000000);
            return fightCommand(t);
        });
        const double t2 = al_get_time(), c2 = processCpu();
        if (t == stallAt) f.scaleBeforeStall = scaleBefore;
        if (stallAt >= 0 && t >= stallAt && currentFieldScale() != f.scaleBeforeStall)
            ++f.movedByStall;
        if (t < 60 || t == stallAt) continue;  // the fight builds up first
        if (currentFieldScale() != scaleBefore) ++f.scaleChanges;
        if (t % 4 == 0) f.bareFrameMs.push_back(timeBareFrame(bare, W, H));

        FightTick tick{};
        tick.drawMs = (t1 - t0) * 1000;
        tick.updateMs = (t2 - t1) * 1000;
        tick.tickMs = (t2 - t0) * 1000;
        tick.drawCpu = (c1 - c0) * 1000;
        tick.updateCpu = (c2 - c1) * 1000;
        tick.tickCpu = (c2 - c0) * 1000;
        tick.scale = currentFieldScale();
        tick.live = (double)std::count_if(renderList.begin(), renderList.end(),
                                          [](GSprite* s) { return s->life > 0; });
        measureScene(rec, W, H, tick, f, visible);
        if (fightReplays) {
            const std::vector<char> all(rec.size(), 1);
            tick.bareMs = replay(rec, all, &tick.bareCpu);
            tick.visibleMs = replay(rec, visible, &tick.visibleCpu);
        }
        f.ticks.push_back(tick);
    }
    al_destroy_bitmap(bare);
    return f;
}

static void printFightTimes(const FightFigures& f) {
    // Each timing in wall time and in process CPU time.
    const struct {
        const char* label;
        std::vector<double> wall, cpu;
    } timings[] = {
        {"game draw (clear, draw, flip)", series(f, &FightTick::drawMs),
         series(f, &FightTick::drawCpu)},
        {"game update", series(f, &FightTick::updateMs), series(f, &FightTick::updateCpu)},
        {"whole tick", series(f, &FightTick::tickMs), series(f, &FightTick::tickCpu)},
        {"replay: every call, one batch", series(f, &FightTick::bareMs),
         series(f, &FightTick::bareCpu)},
        {"replay: only visible pixels", series(f, &FightTick::visibleMs),
         series(f, &FightTick::visibleCpu)},
    };
    printf(" wall time per tick (ms):\n");
    for (const auto& t : timings)
        if (!t.wall.empty()) printFigures(t.label, t.wall, "ms");
    printf(" process CPU time per tick, all threads (ms):\n");
    for (const auto& t : timings)
        if (!t.cpu.empty()) printFigures(t.label, t.cpu, "ms");
}

static void printFightScene(const FightFigures& f) {
    const struct {
        const char* label;
        double FightTick::*field;
    } scene[] = {
        {"live sprites", &FightTick::live},
        {"bitmap draws asked for", &FightTick::calls},
        {"bitmap draws handed to Allegro", &FightTick::issuedCalls},
        {"texture changes handed to Allegro", &FightTick::textureChanges},
        {"area asked for (screens)", &FightTick::areaAll},
        {"area handed to Allegro (screens)", &FightTick::areaIssued},
        {"  those draws' whole pictures", &FightTick::areaIssuedWhole},
        {"  trimmed at alpha > 0 only", &FightTick::areaIssuedClear},
        {"area that shows (screens)", &FightTick::areaShown},
    };
    printf(" scene:\n");
    for (const auto& s : scene) printFigures(s.label, series(f, s.field), "");
    if (!f.replayed) return;
    const double drawMedian = figuresOf(series(f, &FightTick::drawMs)).median;
    const double gameCpu = figuresOf(series(f, &FightTick::drawCpu)).median;
    printf(" game draw / every call replayed:     %.2f wall, %.2f CPU (medians)\n",
           drawMedian / figuresOf(series(f, &FightTick::bareMs)).median,
           gameCpu / figuresOf(series(f, &FightTick::bareCpu)).median);
    printf(" game draw / visible pixels replayed: %.2f wall, %.2f CPU (medians)\n",
           drawMedian / figuresOf(series(f, &FightTick::visibleMs)).median,
           gameCpu / figuresOf(series(f, &FightTick::visibleCpu)).median);
    printf(" (the replays draw the bitmaps only; the game's draw also has the HUD's text)\n");
}

// The figures to judge a build by: the fight against a bare frame of the same run,
// measured three ways.
static void printFightAgainstFloors(const FightFigures& f, const FrameCost& floor) {
    const Figures tick = figuresOf(series(f, &FightTick::tickMs));
    const double between = figuresOf(f.bareFrameMs).median;
    printf(" background as drawn now, between the ticks:  %.2f ms (median of %zu)\n", between,
           f.bareFrameMs.size());
    const struct {
        const char* name;
        double ms;
    } floors[] = {{"background as drawn now, back to back", floor.wall},
                  {"the same, caches cooled first", floor.cold},
                  {"the background frame between the ticks", between}};
    for (const auto& fl : floors)
        if (fl.ms > 0)
            printf(" whole tick / %-40s median %.2f, p95 %.2f\n", fl.name, tick.median / fl.ms,
                   tick.p95 / fl.ms);
}

static void printFightPictures(const FightFigures& f, float W, float H) {
    printf(" area that shows by picture, and the part of it drawn (screens a frame, mean):\n");
    struct Share {
        double shows, drawn;
        std::string name;
    };
    std::vector<Share> byPicture;
    const double frames = (double)f.ticks.size() * W * H;
    for (const auto& e : f.shownByPicture) {
        std::string name = "(made in memory)";
        for (const auto& b : bitmapCache)
            if (b->bitmap == e.first) name = b->path;
        const auto drawn = f.drawnByPicture.find(e.first);
        const double drawnShare = drawn == f.drawnByPicture.end() ? 0 : drawn->second / frames;
        byPicture.push_back({e.second / frames, drawnShare, name});
    }
    std::sort(byPicture.begin(), byPicture.end(),
              [](const Share& a, const Share& b) { return a.shows > b.shows; });
    for (size_t i = 0; i < byPicture.size() && i < 8; ++i)
        printf("  %6.2f %6.2f  %s\n", byPicture[i].shows, byPicture[i].drawn,
               byPicture[i].name.c_str());
}

static int runFight(int ticks) {
    const float W = (float)displayWidthPx(), H = (float)displayHeightPx();
    std::string loadBefore;
    const FightFigures f = playFight(ticks, W, H, &loadBefore);
    printf(
        "Heavy fight%s: %d ticks at %.0f x %.0f, %s (first 60 not counted), load average"
        " before %s, after %s\n",
        drawShortcuts().skipInvisible ? "" : " (plain: no draw skipped)", ticks, W, H,
        renderScaleName().c_str(), loadBefore.c_str(), loadAverage().c_str());
    const std::vector<double> scales = series(f, &FightTick::scale);
    printScales(scales);
    if (BENCH_HAS_RENDER_SCALE)
        printf("  field scale changes: %d in %zu ticks (%.1f%%), the last scale %.2f\n",
               f.scaleChanges, scales.size(),
               100.0 * f.scaleChanges / std::max<size_t>(1, scales.size()), currentFieldScale());
    if (fightStalls)
        printf("  a 2 s stall at tick %d, the scale %.2f before it: moved for %d ticks (%.2f s)\n",
               ticks / 2, f.scaleBeforeStall, f.movedByStall, f.movedByStall / 60.0);
    printFightTimes(f);
    printFightScene(f);
    printFightAgainstFloors(f, printFrameFloor());
    printFightPictures(f, W, H);
    printf(" animation folder reads during the fight: %ld\n", animationFolderReads);
    return 0;
}

// Ordinary play paced like the game: a 60 Hz timer, one tick per event, the
// HUD's frames-per-second counter sampled once a second.
static int runPlay(double seconds) {
    ALLEGRO_TIMER* timer = al_create_timer(1.0 / 60);
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    al_register_event_source(queue, al_get_timer_event_source(timer));
    const AppState game = gameState();
    game.enter();
    al_start_timer(timer);
    resetTimeStep();
    const std::string loadBefore = loadAverage();
    const double start = al_get_time();
    double lastWindow = fpsWindowStart;
    std::vector<double> fps, tickCpu, scales;
    for (int t = 0; al_get_time() - start < seconds; ++t) {
        ALLEGRO_EVENT event;
        al_wait_for_event(queue, &event);
        const double c0 = processCpu();
        runTick(game, [&] {
            // Driving about, swerving every two seconds, boosting now and then, the
            // machine gun held and missiles fired half of the time.
            const float swerve = (t / 40) % 3 == 0 ? ((t / 120) % 2 ? -1.0f : 1.0f) : 0.0f;
            const float a = t * 0.03f;
            keepTankAlive();
            return scripted(1, swerve, (t / 300) % 4 == 0, true, (t / 120) % 2 == 0,
                            aroundCentreX(250 * cosf(a)), aroundCentreY(250 * sinf(a)));
        });
        tickCpu.push_back((processCpu() - c0) * 1000);
        if (al_get_time() - start > 2) scales.push_back(currentFieldScale());
        if (fpsWindowStart != lastWindow) {
            lastWindow = fpsWindowStart;
            if (al_get_time() - start > 2) fps.push_back(framesPerSecond);
        }
    }
    al_destroy_timer(timer);
    al_destroy_event_queue(queue);
    const Figures f = figuresOf(fps);
    printf("Ordinary play, paced at 60 Hz for %.0f s at %d x %d, %s (load average before %s,"
           " after %s):\n",
           seconds, displayWidthPx(), displayHeightPx(), renderScaleName().c_str(),
           loadBefore.c_str(), loadAverage().c_str());
    printScales(scales);
    printf("  HUD FPS, one sample a second:       median %.0f  lowest %.0f  (%zu samples)\n",
           f.median, fps.empty() ? 0.0 : *std::min_element(fps.begin(), fps.end()), fps.size());
    printFigures("process CPU per tick", tickCpu, "ms");
    printf("  jeeps at the end %zu, live sprites at the end %zu\n", world.jeeps.size(),
           renderList.size());
    return 0;
}

// How much of the run the field was drawn at each scale.
static void printScales(const std::vector<double>& scales) {
    if (!BENCH_HAS_RENDER_SCALE || scales.empty()) return;
    std::map<int, int> counts;
    for (double v : scales) ++counts[(int)std::lround(v * 100)];
    printf("  field scale (share of the ticks):");
    for (const auto& c : counts)
        printf("  %.2f: %.0f%%", c.first / 100.0, 100.0 * c.second / scales.size());
    printf("\n");
}

// Effects of every kind at random places, as play makes them.
static void spawnSomething(std::mt19937& rng) {
    auto at = [&](int n) { return (float)(rng() % n); };
    switch (rng() % 10) {
        case 0:
        case 1:
        case 2:
            spawnMuzzleLight(at(1000), at(768), 1 + at(3));
            break;
        case 3:
        case 4:
            spawnTrackPrint(at(1000), at(768), at(6), 1);
            break;
        case 5:
        case 6:
            spawnSmoke(at(1000), at(768), 0.3f);
            break;
        case 7:
            spawnDust(at(1000), at(768), 0.6f);
            break;
        case 8: {
            GSprite* s = addSprite(new GSprite(getBitmap("Data/Graphics/JeepPiece1.png"), at(1000),
                                               at(768), 1, 0, {1, 1, 1, 1}));
            tintSpriteTo(s, 1, 1, 1, 0, 50);
            moveSpriteTo(s, at(1000), at(768), 15 + at(15));
            s->life = 100;
            s->mortal = true;
            s->depth = -0.5f;
            break;
        }
        default:
            spawnFireball(at(1000), at(768), 0.7f);
            break;
    }
}

// updateSprites alone, in a steady population: what dies is replaced each tick.
// sizes: the populations to time (all three when 0); ticks: updates timed each.
static int runSprites(size_t onlySize, int ticks) {
    al_init();
    const std::string loadBefore = loadAverage();
    printf(
        "updateSprites in a steady population of effects (no display; thread CPU time per"
        " call; load average %s):\n",
        loadBefore.c_str());
    std::mt19937 rng(5);
    double first = 0;
    std::vector<size_t> sizes = {1000, 5000, 20000};
    if (onlySize) sizes = {onlySize};
    for (size_t n : sizes) {
        destroyAllSprites();
        timeStep = 1.0;
        while (renderList.size() < n) {
            spawnSomething(rng);
            GSprite* s = renderList.back();
            s->life = 1 + (float)(rng() % (int)s->life);  // ages spread as in play
        }
        std::vector<double> cpu, wall;
        for (int t = 0; t < ticks + 50; ++t) {
            const double w0 = al_get_time(), c0 = threadCpu();
            updateSprites(timeStep);
            const double c1 = threadCpu(), w1 = al_get_time();
            if (t >= 50) {
                cpu.push_back((c1 - c0) * 1e6);
                wall.push_back((w1 - w0) * 1e6);
            }
            while (renderList.size() < n) spawnSomething(rng);
        }
        const double median = figuresOf(cpu).median;
        if (first == 0) first = median;
        printf(
            "  %6zu sprites: CPU median %8.1f us (%.3f us a sprite), wall median %8.1f us,"
            " %.1f x the time at 1 000\n",
            n, median, median / n, figuresOf(wall).median, median / first);
    }
    destroyAllSprites();
    return 0;
}

// One frame of the heavy fight drawn the plain way (every call, whole pictures)
// and as the game draws it now, saved side by side, with how far they differ.
static int runShots(int ticks, const std::string& path) {
    clockNow = benchClock;
    resetTimeStep();
    startFight();
    const AppState game = fixedClockGame();
    for (int t = 0; t < ticks; ++t) fightTick(game, t, true);
    const int W = displayWidthPx(), H = displayHeightPx();
    ALLEGRO_BITMAP* both = al_create_bitmap(2 * W, H);
    // drawSprite moves prevX on: both frames start from the same fields.
    std::vector<float> prev;
    for (GSprite* s : renderList) prev.insert(prev.end(), {s->prevX, s->prevY, s->prevAngle});
    std::vector<unsigned char> pixels[2];
    for (int pass = 0; pass < 2; ++pass) {
        size_t i = 0;
        for (GSprite* s : renderList) {
            s->prevX = prev[i++];
            s->prevY = prev[i++];
            s->prevAngle = prev[i++];
        }
        setDrawShortcuts(pass == 1 ? DrawShortcuts{} : PLAIN_DRAWING);
        al_set_target_backbuffer(display);
        al_clear_to_color(al_map_rgb_f(0, 0, 0));
        gameDraw();
        ALLEGRO_BITMAP* back = al_get_backbuffer(display);
        ALLEGRO_LOCKED_REGION* r =
            al_lock_bitmap(back, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
        for (int y = 0; y < H; ++y) {
            const unsigned char* row = (const unsigned char*)r->data + (long)y * r->pitch;
            pixels[pass].insert(pixels[pass].end(), row, row + 4 * W);
        }
        al_unlock_bitmap(back);
        al_set_target_bitmap(both);
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
        al_draw_bitmap(back, pass * W, 0, 0);
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
    }
    setDrawShortcuts({});
    size_t differing = 0;
    int largest = 0;
    for (size_t i = 0; i < pixels[0].size(); ++i)
        if (pixels[0][i] != pixels[1][i]) {
            ++differing;
            largest = std::max(largest, std::abs(pixels[0][i] - pixels[1][i]));
        }
    al_save_bitmap(path.c_str(), both);
    printf(
        "Heavy fight at tick %d: %zu sprites; left every call drawn whole, right as drawn now;"
        " %zu of %zu channel values differ, by at most %d; saved %s\n",
        ticks, renderList.size(), differing, pixels[0].size(), largest, path.c_str());
    al_destroy_bitmap(both);
    return 0;
}

// Resident memory step by step around the tank's destruction.
static int runTankEnd() {
    clockNow = benchClock;
    resetTimeStep();
    startFight();
    const AppState game = fixedClockGame();
    auto tick = [&](int t) { fightTick(game, t, false); };
    for (int t = 0; t < 600; ++t) fightTick(game, t, true);
    const double before = residentMb();
    printf("Resident memory around the tank's destruction (load average %s):\n",
           loadAverage().c_str());
    printf("  after 600 ticks of fighting          %7.1f MB\n", before);
    world.player->life = 1;
    hitPlayer(world.player);
    const double exploded = residentMb();
    printf("  hitPlayer (explosion, wreck)        %+7.1f MB\n", exploded - before);
    tick(600);
    const double panel = residentMb();
    printf("  first tick after (Game Over panel)  %+7.1f MB\n", panel - exploded);
    for (int t = 601; t < 660; ++t) tick(t);
    printf("  one second later                    %+7.1f MB (total %+.1f MB)\n",
           residentMb() - panel, residentMb() - before);
    for (int t = 660; t < 780; ++t) tick(t);
    printf("  three seconds later                          (total %+.1f MB)\n",
           residentMb() - before);
    return 0;
}

int main(int argc, char** argv) {
    int width = 1024, height = 768;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        int w, h;
        char tail;
        if (sscanf(argv[i], "%dx%d%c", &w, &h, &tail) == 2 && w > 0 && h > 0) {
            width = w;
            height = h;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
#if BENCH_HAS_RENDER_SCALE
    if (const char* scale = getenv("BENCH_RENDER_SCALE"))
        renderScaleSetting = std::string(scale) == "auto" ? RENDER_SCALE_AUTO : (float)atof(scale);
#endif
    // A bare number is the fight's tick count, as the first version took it.
    const bool bareNumber = argc > 1 && atoi(argv[1]) > 0;
    const std::string mode = argc > 1 && !bareNumber ? argv[1] : "fight";
    const double amount = bareNumber ? atof(argv[1]) : argc > 2 ? atof(argv[2]) : 0;
    // sprites [size] [ticks]: one population only (under callgrind, say)
    if (mode == "sprites")
        return runSprites(argc > 2 ? (size_t)atol(argv[2]) : 0, argc > 3 ? atoi(argv[3]) : 250);
    if (!installDrawingAddons() || !openPlainDisplay(width, height)) return 1;
    al_install_keyboard();
    al_install_mouse();

    if (mode == "play") return runPlay(amount > 0 ? amount : 60);
    if (mode == "tankend") return runTankEnd();
    if (mode == "shots")
        return runShots(amount > 0 ? (int)amount : 900, argc > 3 ? argv[3] : "heavy_fight.png");
    if (mode == "fight") {
        if (argc > 3 && std::string(argv[3]) == "plain") setDrawShortcuts({false, true});
        for (int i = 3; i < argc; ++i) {
            if (std::string(argv[i]) == "noreplay") fightReplays = false;
            if (std::string(argv[i]) == "stall") fightStalls = true;
        }
        return runFight(amount > 0 ? (int)amount : 1800);
    }
    fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 1;
}
