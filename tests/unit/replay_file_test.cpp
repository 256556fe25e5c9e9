// Replay bytes: what goes in comes back exactly as the game quantized it, and
// anything that is not a whole replay is refused with its reason.
#include "records/replay_file.h"

#include "render/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Every value a tick carries, floats in hexadecimal so that "equal" means equal bits.
std::string tickText(const ReplayTick& t) {
    const PlayCommand& c = t.cmd;
    char text[512];
    // %a writes a floating-point value without rounding and keeps the sign of zero, so -0 and 0
    // give different texts. The casts from float to double are exact. A field missing from this
    // format would go unnoticed by the comparisons made with it.
    std::snprintf(text, sizeof text,
                  "step %a throttle %a steer %a aim %a,%a aspect %a "
                  "pedals %d boost %d gun %d weapon %d prev %d next %d",
                  t.step, (double)c.throttle, (double)c.steer, (double)c.aimX, (double)c.aimY,
                  (double)t.aspect, c.bothPedals, c.boost, c.fireGun, c.fireWeapon,
                  c.previousWeapon, c.nextWeapon);
    std::string s = text;
    s += " choose ";
    for (int n = 0; n < CHOOSABLE_WEAPONS; ++n) s += c.chooseWeapon[n] ? '1' : '0';
    return s;
}

// What the game itself would have recorded for this tick: quantized gameplay.
ReplayTick quantized(const ReplayTick& t) {
    ReplayTick q;
    // Step and command pass through the game's own rounding, while the aspect is copied as it is:
    // the file must give back its exact bits.
    q.step = quantizeStep(t.step);
    q.cmd = t.cmd;
    quantizeCommand(q.cmd);
    q.aspect = t.aspect;
    return q;
}

// Whatever is not passed keeps the default of ReplayTick, so a test names only the values it is
// about.
ReplayTick tick(double step = 1.0, float aimX = 0, float aimY = 0) {
    ReplayTick t;
    t.step = step;
    t.cmd.aimX = aimX;
    t.cmd.aimY = aimY;
    return t;
}

// Repeated ticks are equal in every value, which gives the encoder runs to shorten.
void append(std::vector<ReplayTick>& ticks, const ReplayTick& t, int times = 1) {
    for (int i = 0; i < times; ++i) ticks.push_back(t);
}

// A replay around the given ticks, with a checksum for every 60 as the game keeps them.
Replay replayOf(const std::vector<ReplayTick>& ticks, uint32_t seed = 12345, int32_t score = 777,
                const std::string& version = "1.2.3") {
    Replay r;
    r.version = version;
    r.seed = seed;
    r.finalScore = score;
    // Both scores are the same for a round that was not cut; tests of a cut round set their own
    // roundScore.
    r.roundScore = score;
    for (const ReplayTick& t : ticks) appendTick(r.ticks, t);
    // The division drops an unfinished stretch, so 130 ticks get two checksums and 59 get none.
    // The values are not worked out from play: an odd factor times i + 1, wrapping at 32 bits,
    // makes them differ from one another, so a swapped or lost one shows.
    for (size_t i = 0; i < r.ticks.count / REPLAY_CHECK_EVERY; ++i)
        r.checksums.push_back(0x9e3779b9u * (uint32_t)(i + 1));
    return r;
}

// Encodes, decodes and compares everything the file keeps. The ticks given are the raw ones, and
// the expected ones are rounded here. A failed ASSERT leaves only this helper, so the caller goes
// on with its next case.
void expectRoundTrip(const std::vector<ReplayTick>& ticks, const Replay& in, const std::string& what) {
    Replay out;
    std::string reason;
    ASSERT_TRUE(decodeReplay(encodeReplay(in), out, reason)) << what << ": " << reason;
    // At most 64 characters of the version are expected to survive.
    EXPECT_EQ(out.version, in.version.substr(0, 64)) << what;
    EXPECT_EQ(out.seed, in.seed) << what;
    EXPECT_EQ(out.finalScore, in.finalScore) << what;
    EXPECT_EQ(out.checksums, in.checksums) << what;
    EXPECT_EQ(out.cut, in.cut) << what;
    EXPECT_EQ(out.roundScore, in.roundScore) << what;
    EXPECT_EQ(out.ticks.time, in.ticks.time) << what;
    // Read in order, and read again from the start: the same ticks both times.
    const std::vector<ReplayTick> back = allTicks(out.ticks);
    // Both the stored count and the number of ticks read back are checked before the loop, which
    // indexes back by the size of ticks.
    ASSERT_EQ(out.ticks.count, ticks.size()) << what;
    ASSERT_EQ(back.size(), ticks.size()) << what;
    for (size_t i = 0; i < ticks.size(); ++i)
        ASSERT_EQ(tickText(back[i]), tickText(quantized(ticks[i]))) << what << ", tick " << i;
    EXPECT_EQ(allTicks(out.ticks).size(), back.size()) << what;
}

const float INF = std::numeric_limits<float>::infinity();
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(ReplayEncoding, DecodingGivesBackTheQuantizedTicksAndTheRound) {
    struct Case {
        const char* what;
        // A function, so that a case's ticks are built only when its turn comes.
        std::function<std::vector<ReplayTick>()> ticks;
        uint32_t seed;
        int32_t score;
        std::string version;
    };
    const Case cases[] = {
        {"zero ticks", [] { return std::vector<ReplayTick>{}; }, 0, 0, ""},
        {"one idle tick", [] { return std::vector<ReplayTick>{tick()}; }, 1, -5, "x"},
        {"one tick with everything held",
         [] {
             // Both aims are whole sixteenths, so rounding leaves them alone. The seed, the score
             // and the 64-character version of this case are the largest values that fit.
             ReplayTick t = tick(1.5, 321.5f, -12.25f);
             t.cmd.throttle = 1;
             t.cmd.steer = -1;
             t.cmd.bothPedals = t.cmd.boost = t.cmd.fireGun = t.cmd.fireWeapon = true;
             t.cmd.previousWeapon = t.cmd.nextWeapon = true;
             for (bool& b : t.cmd.chooseWeapon) b = true;
             t.aspect = 16.0f / 9.0f;
             return std::vector<ReplayTick>{t};
         },
         0xffffffffu, 2147483647, std::string(64, 'v')},
        {"idle runs of 127, 128, 254, 255 and 1000 ticks between single changes",
         [] {
             std::vector<ReplayTick> v;
             float aim = 0;
             // One repeat byte holds at most 127 ticks, as 0x80 plus the count; 60 repeats are
             // 0xbc further down. A run is one changed tick and its repeats, so 128 = 1 + 127
             // fills one such byte and 255 = 1 + 254 fills two. The other lengths fall just short
             // of that or far beyond it.
             for (int run : {127, 128, 254, 255, 1000}) {
                 append(v, tick(1.0, aim, 0), run);
                 // The aim moves between runs, so each run starts with a real change and does not
                 // melt into the one before.
                 aim += 1;
             }
             return v;
         },
         42, 1000, "1.0"},
        {"every button alone, held then let go",
         [] {
             std::vector<ReplayTick> v;
             const std::vector<std::function<void(PlayCommand&)>> presses = {
                 [](PlayCommand& c) { c.boost = true; },
                 [](PlayCommand& c) { c.fireGun = true; },
                 [](PlayCommand& c) { c.fireWeapon = true; },
                 [](PlayCommand& c) { c.previousWeapon = true; },
                 [](PlayCommand& c) { c.nextWeapon = true; },
                 [](PlayCommand& c) { c.bothPedals = true; },
                 [](PlayCommand& c) { c.chooseWeapon[0] = true; },
                 [](PlayCommand& c) { c.chooseWeapon[1] = true; },
                 [](PlayCommand& c) { c.chooseWeapon[2] = true; },
                 [](PlayCommand& c) { c.chooseWeapon[3] = true; },
                 [](PlayCommand& c) { c.chooseWeapon[4] = true; },
                 [](PlayCommand& c) { c.chooseWeapon[5] = true; },
             };
             for (const auto& press : presses) {
                 ReplayTick t = tick();
                 press(t.cmd);
                 // Three equal ticks and then one at rest: the press, its repeats and the release
                 // all have to be stored. Twelve buttons make 48 ticks.
                 append(v, t, 3);
                 append(v, tick());
             }
             return v;
         },
         7, 0, "1.0"},
        {"throttle and steer at -1, 0 and 1, with and without both pedals",
         [] {
             std::vector<ReplayTick> v;
             for (bool pedals : {false, true})
                 for (float throttle : {-1.0f, 0.0f, 1.0f})
                     for (float steer : {-1.0f, 0.0f, 1.0f}) {
                         ReplayTick t = tick();
                         t.cmd.throttle = throttle;
                         t.cmd.steer = steer;
                         t.cmd.bothPedals = pedals;
                         // Twice each, so that every one of the 18 combinations is also stored as
                         // a repeat.
                         append(v, t, 2);
                     }
             // A pad's axes between the stops, and past them.
             for (float a : {0.5f, -0.33f, 0.004f, 1.7f, -3.0f}) {
                 ReplayTick t = tick();
                 // An axis is rounded to 1/127 and held within -1 to 1. So 0.004, which is 0.508
                 // of a quantum, becomes 1/127, -0.33 becomes -42/127, and 1.7 and -3 end at the
                 // stops.
                 t.cmd.throttle = a;
                 t.cmd.steer = -a;
                 v.push_back(t);
             }
             return v;
         },
         99, 15, "1.0"},
        {"aim far, negative, from one end of the range to the other, and past it",
         [] {
             std::vector<ReplayTick> v;
             // Aims are rounded to sixteenths and held within a million either way. 123.4567 is
             // 1975.3 sixteenths and comes back as 123.4375. The first two entries jump across the
             // whole range, the largest change that can occur between two ticks.
             const float aims[][2] = {{-1.0e6f, 1.0e6f}, {1.0e6f, -1.0e6f}, {-0.03125f, -0.0625f},
                                      {123.4567f, -9876.54f}, {5.0e6f, -5.0e7f}, {INF, -INF},
                                      {NOT_A_NUMBER, 3.0f}, {-999999.9f, 0.01f},
                                      // jitter under a quantum: the same tick twice
                                      {10.001f, 20.0f}, {10.002f, 20.0f}};
             for (const auto& a : aims) v.push_back(tick(1.0, a[0], a[1]));
             return v;
         },
         5, 3, "1.0"},
        {"steps from 0 to 3, between quanta and past 3",
         [] {
             std::vector<ReplayTick> v;
             // Steps are rounded to 1/64 and held within 0 to 3: 1.37 is 87.68 quanta and becomes
             // 88/64 = 1.375, 3.6 becomes 3 and -0.5 becomes 0.
             for (double s : {0.0, 1.0 / 64, 0.5, 1.0, 1.37, 2.0, 2.99, 3.0, 3.6, -0.5, 1.0})
                 append(v, tick(s), 2);
             return v;
         },
         11, 64, "1.0"},
        {"the aspect changes mid-way and back, and a first tick that is not 4:3",
         [] {
             std::vector<ReplayTick> v;
             ReplayTick wide = tick(1.0, 50, 50);
             // The first tick already differs from 4:3, so its aspect has to be written and cannot
             // be left to the decoder's starting value.
             wide.aspect = 16.0f / 10.0f;
             append(v, wide, 70);
             ReplayTick wider = wide;
             wider.aspect = 16.0f / 9.0f;
             append(v, wider, 70);
             ReplayTick old = wide;
             old.aspect = 4.0f / 3.0f;
             append(v, old, 70);
             return v;
         },
         13, 250, "1.0"},
    };
    for (const Case& c : cases) {
        const std::vector<ReplayTick> ticks = c.ticks();
        expectRoundTrip(ticks, replayOf(ticks, c.seed, c.score, c.version), c.what);
        // A round cut short says so, and the score it ended with.
        Replay cut = replayOf(ticks, c.seed, c.score, c.version);
        cut.cut = true;
        // Chosen to differ from the final score in every case, so that one score stored in place
        // of the other is noticed: 1000 gives 599, and 0 gives 99. Halving first keeps the largest
        // score from overflowing.
        cut.roundScore = c.score / 2 + 99;
        expectRoundTrip(ticks, cut, std::string(c.what) + ", cut");
    }
}

// The list of the command's fields is what the file stores: a field left off it
// would never reach a replay. The listed fields, in the order they sit in memory,
// must cover the whole command but for the padding their types force.
TEST(ReplayEncoding, EveryFieldOfThePlayCommandIsOnTheList) {
    struct Span {
        size_t at, size, align;
    };
    PlayCommand cmd;
    // Offsets are taken as byte distances from the start of the command, which works for any field
    // type the list passes.
    const char* base = reinterpret_cast<const char*>(&cmd);
    std::vector<Span> spans;
    // The lambda takes auto& because the fields have different types. It needs a reference to the
    // field itself, since the address of a copy would say nothing about its place. sizeof and
    // alignof look through that reference to the field's own type.
    forEachPlayField(cmd, [&](PlayFieldKind, auto& v) {
        spans.push_back({(size_t)(reinterpret_cast<const char*>(&v) - base), sizeof v, alignof(decltype(v))});
    });
    // The list may name the fields in any order; the walk below needs them as they lie in memory.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.at < b.at; });
    size_t end = 0;
    for (const Span& s : spans) {
        // Rounds the end of the last field up to the alignment of the next: with end 5 and
        // alignment 4, (5 + 3) / 4 * 4 = 8. A field that starts later than this leaves room that
        // padding does not explain.
        const size_t aligned = (end + s.align - 1) / s.align * s.align;
        EXPECT_EQ(s.at, aligned) << "bytes " << end << " to " << s.at << " hold a field the list leaves out";
        end = s.at + s.size;
    }
    // The same rounding with the alignment of the whole struct allows for the padding at its end.
    const size_t whole = (end + alignof(PlayCommand) - 1) / alignof(PlayCommand) * alignof(PlayCommand);
    EXPECT_EQ(sizeof(PlayCommand), whole) << "the command ends with a field the list leaves out";
}

// Each listed field on its own, set through the list, comes back from the file,
// and the others stay at rest.
TEST(ReplayEncoding, EveryListedFieldComesBackAlone) {
    const PlayCommand rest;
    int count = 0;
    // A first pass only counts the fields, so a field added to the list is tested without changing
    // this test.
    forEachPlayField(rest, [&](PlayFieldKind, const auto&) { ++count; });
    for (int which = 0; which < count; ++which) {
        ReplayTick t = tick();
        int n = 0;
        forEachPlayField(t.cmd, [&](PlayFieldKind kind, auto& v) {
            // The list is walked in full for every field under test, and n lets only the chosen
            // one through.
            if (n++ != which) return;
            // The lambda is compiled once for each field type, so the branch is picked at compile
            // time. 321.5 lies on the aim's quantum; -0.5 is 63.5 axis quanta, which is why the
            // result is compared with the rounded tick and not with the value set here.
            if constexpr (std::is_same_v<std::remove_reference_t<decltype(v)>, bool>) v = true;
            else v = kind == PLAY_AIM ? 321.5f : -0.5f;
        });
        Replay out;
        std::string reason;
        // The tick stands between two at rest, so both the change and the return from it must be
        // stored.
        ASSERT_TRUE(decodeReplay(encodeReplay(replayOf({tick(), t, tick()})), out, reason)) << reason;
        const std::vector<ReplayTick> back = allTicks(out.ticks);
        ASSERT_EQ(back.size(), 3u);
        EXPECT_EQ(tickText(back[1]), tickText(quantized(t))) << "field " << which;
        // The comparison above would also pass for a field that tickText does not print, as both
        // texts would lack it. This one fails then, because the tick would look the same as the
        // one at rest.
        EXPECT_NE(tickText(back[1]), tickText(back[0])) << "field " << which << " was lost";
        EXPECT_EQ(tickText(back[2]), tickText(quantized(tick()))) << "field " << which;
    }
}

// The live game rounds before it plays, so rounding what was rounded must change nothing,
// and what comes out must sit on the quantum, within the range, near what went in.
TEST(ReplayQuantize, StepsAreRoundedOnceIntoZeroToThree) {
    // 1/128 and 3/128 lie exactly halfway between two quanta, and 3.01 and 100 lie past the end of
    // the range.
    for (double s : {-1.0, 0.0, 0.001, 1.0 / 128, 3.0 / 128, 0.3, 1.0, 1.0001, 1.6667, 2.999, 3.0,
                     3.01, 100.0}) {
        const double q = quantizeStep(s);
        EXPECT_EQ(quantizeStep(q), q) << s;
        EXPECT_GE(q, 0.0) << s;
        EXPECT_LE(q, 3.0) << s;
        // Multiplying by 64, a power of two, is exact in binary floating point, so plain equality
        // is a fair test of lying on a quantum.
        EXPECT_EQ(q * 64, std::round(q * 64)) << s;
        const double clamped = s < 0 ? 0 : s > 3 ? 3 : s;
        // The nearest quantum is at most half of 1/64 away. The distance is taken from the clamped
        // input, since a step of 100 is rightly far from its result, 3.
        EXPECT_LE(std::fabs(q - clamped), 1.0 / 128) << s;
    }
}

TEST(ReplayQuantize, CommandsAreRoundedOnceOntoTheirQuanta) {
    struct Case {
        float aim, axis;
    };
    // 1/32 and 1/254 are half a quantum of the aim and of an axis. The other rows reach the
    // limits, pass them or are not finite.
    const Case cases[] = {
        {0, 0},           {0.03f, 0.004f},     {-0.03f, -0.004f},     {1.0f / 32, 1.0f / 254},
        {123.456f, 0.5f}, {-987654.3f, -0.5f}, {1.0e6f, 1},           {1.0e6f + 64, 1.5f},
        {-2.0e7f, -7},    {INF, INF},          {-INF, -INF},          {NOT_A_NUMBER, NOT_A_NUMBER},
    };
    for (const Case& c : cases) {
        PlayCommand cmd;
        cmd.aimX = c.aim;
        // The second value of each pair is negated, so every row tries both signs.
        cmd.aimY = -c.aim;
        cmd.throttle = c.axis;
        cmd.steer = -c.axis;
        quantizeCommand(cmd);
        PlayCommand again = cmd;
        quantizeCommand(again);
        const float got[] = {cmd.aimX, cmd.aimY, cmd.throttle, cmd.steer};
        const float twice[] = {again.aimX, again.aimY, again.throttle, again.steer};
        const float in[] = {c.aim, -c.aim, c.axis, -c.axis};
        // Quanta per unit and limits, in the order of the arrays above: aimX, aimY, throttle,
        // steer. The four arrays share one index and must be changed together.
        const float quanta[] = {16, 16, 127, 127};
        const float limits[] = {1.0e6f, 1.0e6f, 1, 1};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "value " << i << " of " << c.aim << ", " << c.axis);
            ASSERT_FALSE(std::isnan(got[i]));
            // Bytes are compared because == takes -0 and 0 for equal, although they would differ
            // in a recorded round.
            EXPECT_EQ(std::memcmp(&got[i], &twice[i], sizeof(float)), 0) << got[i] << " " << twice[i];
            EXPECT_LE(std::fabs(got[i]), limits[i]);
            EXPECT_EQ(got[i] * quanta[i], std::round(got[i] * quanta[i]));
            // Values that are not finite or lie beyond the limit have no nearby result to measure
            // against; for them the checks above are enough.
            if (std::isfinite(in[i]) && std::fabs(in[i]) <= limits[i]) {
                // Half a quantum, plus an allowance for the coarseness of large floats: near 0.5
                // it hardly counts, while at 987654.3 it adds almost a whole unit.
                EXPECT_LE(std::fabs(got[i] - in[i]), 0.5f / quanta[i] + 1e-6f * std::fabs(in[i]));
            }
        }
    }
}

// ---- refusals ----

namespace {

// The header as written: magic, the version's length and bytes, then seed, tick
// count, score and payload size, four bytes each, least significant first, then
// the round's level and speed, a byte each.
const size_t MAGIC_SIZE = 8;
// Skips the magic, the length byte, the version and the seed. With the version "0.9.1" the tick
// count is at 18, the level at 30, the speed at 31 and the payload at 32.
size_t tickCountAt(const std::string& version) { return MAGIC_SIZE + 1 + version.size() + 4; }
size_t levelAt(const std::string& version) { return MAGIC_SIZE + 1 + version.size() + 16; }
size_t payloadAt(const std::string& version) { return levelAt(version) + 2; }

// Overwrites four bytes in place and does not lengthen the string, so at + 4 must not pass its
// end.
void setU32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = (char)(v >> (8 * i));
}

// A replay whose tick data is exactly these bytes, with zeroed checksums.
std::string withPayload(uint32_t ticks, const std::string& payload) {
    // An empty replay has no tick data and no checksums, so its bytes end where a payload would
    // begin and the parts can simply be appended.
    std::string bytes = encodeReplay(replayOf({}, 1, 0, "t"));
    setU32(bytes, tickCountAt("t"), ticks);
    // Eight bytes past the tick count, over the count itself and the score, lies the payload size.
    // The real size is written, so a refusal comes from the tick data and not from the header.
    setU32(bytes, tickCountAt("t") + 8, (uint32_t)payload.size());
    bytes += payload;
    // One four-byte checksum for each full stretch: 61 ticks get four bytes, and the cases of one
    // to three ticks get none.
    bytes += std::string(4 * (ticks / REPLAY_CHECK_EVERY), '\0');
    return bytes;
}

// Takes ints so that values from 0x80 up can stand in braces, where a signed char would make them
// a narrowing error.
std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back((char)v);
    return s;
}

// 130 ticks of changing play: two checksums, repeats, every kind of change.
Replay busyReplay() {
    std::vector<ReplayTick> v;
    for (int i = 0; i < 130; ++i) {
        ReplayTick t = tick(i % 3 ? 1.0 : 1.5, (float)(i / 4), -(float)i);
        t.cmd.fireGun = i % 20 < 5;
        t.cmd.throttle = i < 60 ? 1.0f : -1.0f;
        if (i >= 100) t.aspect = 16.0f / 9.0f;
        v.push_back(t);
    }
    // The refusal test works out its offsets from this same version; one of another length would
    // move all of them.
    return replayOf(v, 4242, 310, "0.9.1");
}

}  // namespace

TEST(ReplayDecoding, RefusesWhatIsNotAWholeReplay) {
    const std::string good = encodeReplay(busyReplay());
    const std::string version = "0.9.1";
    const size_t payload = payloadAt(version);
    {
        // The untouched bytes must decode first, so that each refusal below is due to the one
        // thing its case changes. Two checksums take the last eight bytes, so cutting six off ends
        // inside them.
        Replay r;
        std::string reason;
        ASSERT_TRUE(decodeReplay(good, r, reason)) << reason;
        ASSERT_EQ(r.checksums.size(), 2u);
    }
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Works on a copy, so the cases do not affect one another.
    auto changed = [&](size_t at, int value) {
        std::string b = good;
        b[at] = (char)value;
        return b;
    };
    auto withU32 = [&](size_t at, uint32_t value) {
        std::string b = good;
        setU32(b, at, value);
        return b;
    };
    // The reason is compared word for word, so the table also fixes which check answers when
    // several could. Many cases sit one past a limit: speeds 49 and 101, a version of 65
    // characters, and one tick over REPLAY_MAX_TICKS.
    const Case cases[] = {
        {"empty", "", "not a replay"},
        {"a text file", "[Display]\nWidth = 800\n", "not a replay"},
        {"cut inside the magic", good.substr(0, 5), "not a replay"},
        {"another magic", changed(3, 'X'), "not a replay"},
        {"a format later than this game's", changed(7, '3'), "made by a later version of the game"},
        {"a level no row has", changed(levelAt(version), 7), "unknown difficulty level"},
        {"a speed below the slowest", changed(levelAt(version) + 1, 49), "game speed out of bounds"},
        {"a speed above 100 %", changed(levelAt(version) + 1, 101), "game speed out of bounds"},
        {"cut inside the level and speed", good.substr(0, levelAt(version) + 1), "truncated"},
        {"cut after the magic", good.substr(0, MAGIC_SIZE), "truncated"},
        {"cut inside the version", good.substr(0, MAGIC_SIZE + 3), "truncated"},
        {"cut inside the seed", good.substr(0, MAGIC_SIZE + 1 + version.size() + 2), "truncated"},
        {"cut inside the payload size", good.substr(0, payload - 1), "truncated"},
        {"cut after the header", good.substr(0, payload), "truncated"},
        {"cut inside the tick data", good.substr(0, payload + 40), "truncated"},
        {"cut inside the checksums", good.substr(0, good.size() - 6), "truncated"},
        {"one byte short", good.substr(0, good.size() - 1), "truncated"},
        {"a version longer than any written", changed(MAGIC_SIZE, 65), "truncated"},
        {"too many ticks", withU32(tickCountAt(version), REPLAY_MAX_TICKS + 1), "too many ticks"},
        {"the largest tick count", withU32(tickCountAt(version), 0xffffffffu), "too many ticks"},
        {"a payload size past the file", withU32(tickCountAt(version) + 8, 0x7fffffffu),
         "sizes out of bounds"},
        {"a trailing byte", good + "x", "sizes out of bounds"},
        {"a trailing checksum", good + "abcd", "sizes out of bounds"},
        {"eight trailing bytes that do not mark a cut", good + "CUT2abcd", "sizes out of bounds"},
        {"a cut mark without its score", good + "CUT1", "sizes out of bounds"},
        {"a file larger than any written", good + std::string(REPLAY_MAX_BYTES, '\0'),
         "sizes out of bounds"},
        {"a flags byte of nothing", changed(payload, 0), "damaged tick data"},
        {"a flags byte with an unknown change", changed(payload, 0x21), "damaged tick data"},
        {"a repeat of no ticks", changed(payload, 0x80), "damaged tick data"},
        {"a repeat before any tick", withPayload(2, bytesOf({0x82})), "damaged tick data"},
        {"repeats past the tick count", withPayload(3, bytesOf({0x01, 0x00, 0x83})),
         "damaged tick data"},
        {"fewer ticks than counted", withPayload(3, bytesOf({0x01, 0x00, 0x81})),
         "damaged tick data"},
        {"more ticks than counted", withPayload(1, bytesOf({0x01, 0x00, 0x02, 0x02, 0x02})),
         "damaged tick data"},
        {"a tick cut inside its aim", withPayload(1, bytesOf({0x03, 0x00, 0x02})),
         "truncated tick data"},
        {"a varint of more than 32 bits", withPayload(1, bytesOf({0x01, 0xfe, 0xff, 0xff, 0xff, 0x1f})),
         "truncated tick data"},
        // A step change so large that adding it to the step overflows.
        {"a step change past the integer range",
         withPayload(1, bytesOf({0x01, 0xfe, 0xff, 0xff, 0xff, 0x0f})), "damaged tick data"},
        {"a negative step", withPayload(1, bytesOf({0x01, 0xff, 0x01})), "damaged tick data"},
        {"a step over 3", withPayload(1, bytesOf({0x01, 0x82, 0x02})), "damaged tick data"},
        {"an aim past the range",
         withPayload(1, bytesOf({0x03, 0x00, 0xfe, 0xff, 0xff, 0xff, 0x0f, 0x00})), "damaged tick data"},
        {"a button that does not exist", withPayload(1, bytesOf({0x05, 0x00, 0x80, 0x20})),
         "damaged tick data"},
        {"a throttle of -128", withPayload(1, bytesOf({0x09, 0x00, 0x80, 0x00})), "damaged tick data"},
        {"an aspect of zero", withPayload(1, bytesOf({0x11, 0x00, 0, 0, 0, 0})), "damaged tick data"},
        {"an aspect past the widest", withPayload(1, bytesOf({0x11, 0x00, 0, 0, 0x28, 0x41})),
         "damaged tick data"},
        {"an aspect that is not a number", withPayload(1, bytesOf({0x11, 0x00, 0, 0, 0xc0, 0x7f})),
         "damaged tick data"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string reason;
        EXPECT_FALSE(decodeReplay(c.bytes, r, reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

// Fixtures made by hand must be right for the refusals above to mean anything.
TEST(ReplayDecoding, TheHandMadeTickDataIsReadWhenWhole) {
    struct Case {
        const char* what;
        std::string bytes;
        double step;
        float aimX, throttle, aspect;
    };
    // Several rows are the accepted neighbours of cases refused above: a step of 3 beside one over
    // 3, and the widest aspect beside one past it. Together they pin down on which side of each
    // limit the decoder stops.
    const Case cases[] = {
        {"a step of 1", withPayload(1, bytesOf({0x01, 0x00})), 1.0, 0, 0, 4.0f / 3.0f},
        {"a step of 3", withPayload(1, bytesOf({0x01, 0x80, 0x02})), 3.0, 0, 0, 4.0f / 3.0f},
        {"an aim of -1", withPayload(1, bytesOf({0x03, 0x00, 0x1f, 0x00})), 1.0, -1, 0, 4.0f / 3.0f},
        {"full reverse", withPayload(1, bytesOf({0x09, 0x00, 0x81, 0x00})), 1.0, 0, -1, 4.0f / 3.0f},
        {"an aspect of 2", withPayload(1, bytesOf({0x11, 0x00, 0, 0, 0, 0x40})), 1.0, 0, 0, 2.0f},
        {"the widest aspect", withPayload(1, bytesOf({0x11, 0x00, 0, 0, 0x20, 0x41})), 1.0, 0, 0,
         MAX_ASPECT_RATIO},
        {"the narrowest aspect", withPayload(1, bytesOf({0x11, 0x00, 0xcd, 0xcc, 0xcc, 0x3d})), 1.0,
         0, 0, MIN_ASPECT_RATIO},
        {"a tick and 60 repeats", withPayload(61, bytesOf({0x01, 0x00, 0xbc})), 1.0, 0, 0, 4.0f / 3.0f},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string reason;
        ASSERT_TRUE(decodeReplay(c.bytes, r, reason)) << c.what << ": " << reason;
        // Without this an empty replay would pass, since the loop below would have nothing to
        // check.
        ASSERT_NE(r.ticks.count, 0u) << c.what;
        // Every tick is checked, so in the last row the 60 repeats must carry the same values as
        // the tick they repeat.
        for (const ReplayTick& t : allTicks(r.ticks)) {
            EXPECT_EQ(t.step, c.step) << c.what;
            EXPECT_EQ(t.cmd.aimX, c.aimX) << c.what;
            EXPECT_EQ(t.cmd.throttle, c.throttle) << c.what;
            EXPECT_EQ(t.aspect, c.aspect) << c.what;
        }
    }
}

// Mouse aim moving every tick and buttons changing a few times a second, for a
// minute: the delta encoding must keep this under 20 KB.
TEST(ReplayEncoding, AMinuteOfBusyMouseAimStaysUnderTwentyKilobytes) {
    std::vector<ReplayTick> v;
    float x = 400, y = 300;
    // A fixed start and a simple wrapping generator give the same path on every run, so the size
    // below does not vary from one run to the next.
    uint32_t noise = 12345;
    for (int i = 0; i < 3600; ++i) {
        noise = noise * 1103515245u + 12345u;
        // A few field units each way, in sixteenths and between them.
        x += (float)((int)(noise >> 16) % 97 - 48) / 16.0f + 0.01f;
        // The remainder runs from 0 to 60, so a move is at most 30/13, about 2.3 units, either
        // way. Thirteenths seldom fall on a sixteenth, which puts the rounding to work.
        y += (float)((int)(noise >> 8) % 61 - 30) / 13.0f;
        ReplayTick t = tick(1.0, x, y);
        t.cmd.fireGun = (i / 20) % 2 == 0;
        t.cmd.throttle = (i / 45) % 3 == 0 ? 1.0f : 0.0f;
        t.cmd.steer = (i / 30) % 4 == 1 ? -1.0f : 0.0f;
        t.cmd.nextWeapon = i % 90 == 0;
        t.cmd.fireWeapon = i % 50 < 3;
        // Rounded before it is kept, as the game does, so the ticks read back can be compared with
        // v directly.
        quantizeCommand(t.cmd);
        v.push_back(t);
    }
    const Replay replay = replayOf(v);
    const std::string bytes = encodeReplay(replay);
    // 20000 bytes over 3600 ticks is about five and a half bytes a tick, checksums and header
    // included.
    EXPECT_LT(bytes.size(), 20000u);
    // Small because it is encoded, not because something was left out.
    Replay back;
    std::string reason;
    ASSERT_TRUE(decodeReplay(bytes, back, reason)) << reason;
    const std::vector<ReplayTick> ticks = allTicks(back.ticks);
    ASSERT_EQ(ticks.size(), 3600u);
    for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(tickText(ticks[i]), tickText(v[i])) << i;
}

// The round's level and speed come back as they went in, and a file of the first
// format, from before there were levels, reads as a normal round at full speed.
TEST(ReplayHeader, KeepsTheLevelAndSpeedAndReadsTheFirstFormatAsNormal) {
    // 100 and 50 are the two ends of the accepted speeds; 101 and 49 are refused in the test
    // above.
    const RoundSetup setups[] = {{DIFFICULTY_NORMAL, 100}, {DIFFICULTY_EASY, 70}, {DIFFICULTY_HARD, 50}};
    for (const RoundSetup& setup : setups) {
        Replay in = replayOf({tick(), tick(0.5)}, 99, 12, "1.0.0");
        // Set after replayOf, which takes no setup.
        in.setup = setup;
        Replay out;
        std::string reason;
        ASSERT_TRUE(decodeReplay(encodeReplay(in), out, reason)) << reason;
        EXPECT_EQ(out.setup.level, setup.level);
        EXPECT_EQ(out.setup.speedPercent, setup.speedPercent);
        EXPECT_EQ(out.ticks.count, 2u);
    }

    // The first format, by hand: magic, version "t", seed 5, one tick, score 3,
    // two bytes of tick data (a step of 1), no level and no speed.
    const std::string first = std::string("VORNRPL1") + bytesOf({1, 't', 5, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0,
                                                                2, 0, 0, 0, 0x01, 0x00});
    // The old header is 26 bytes long for a version of one character, and the tick data follows it
    // directly. A single tick has no checksum, so the file ends there.
    Replay old;
    std::string reason;
    ASSERT_TRUE(decodeReplay(first, old, reason)) << reason;
    EXPECT_EQ(old.seed, 5u);
    EXPECT_EQ(old.finalScore, 3);
    EXPECT_EQ(old.setup.level, DIFFICULTY_NORMAL);
    EXPECT_EQ(old.setup.speedPercent, 100);
    ASSERT_EQ(allTicks(old.ticks).size(), 1u);
    EXPECT_EQ(allTicks(old.ticks)[0].step, 1.0);
    // Cut short, the old header is refused as any other.
    EXPECT_FALSE(decodeReplay(first.substr(0, 20), old, reason));
    // The cut at 20 bytes falls inside the score, which takes bytes 18 to 21.
    EXPECT_EQ(reason, "truncated");
}
