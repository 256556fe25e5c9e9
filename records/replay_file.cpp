/*
 * Packs a round's ticks into a byte string of small records and reads them back, and wraps that
 * string in a whole replay file. appendTick writes a tick as its changes from the one before, or
 * as a count of repeats, so a record has meaning only after those ahead of it. Writer and readers
 * both start from a default PackedTick, which makes its default values part of the format.
 * decodeReplay runs the tick data through readRecord once to refuse damage; nextTick later walks
 * the same bytes with the same function.
 */
#include "records/replay_file.h"

#include "core/settings.h"
#include "render/screen.h"
#include "world/difficulty.h"

#include <cmath>
#include <cstring>
#include <type_traits>

// The last letter of the magic is the format. The first held no level and no speed:
// its rounds were all normal at full speed, and still play so.
static const char MAGIC[8] = {'V', 'O', 'R', 'N', 'R', 'P', 'L', '2'};
static const char FIRST_FORMAT = '1';
// The version's length is stored in one byte: encodeReplay cuts a longer text to this, and
// decodeReplay refuses a greater length.
static const size_t MAX_VERSION = 64;

// Quanta per unit. The first two are powers of two, so a rounded step or aim is an exact binary
// fraction; 127 lets an axis from -1 to 1 fit a signed byte.
static const int STEP_QUANTA = 64;
static const int AIM_QUANTA = 16;
static const int AXIS_QUANTA = 127;
static const int MAX_STEP_QUANTUM = 3 * STEP_QUANTA;  // the step never exceeds 3
// At 16 quanta a unit this is 16,000,000, below 2^24, so a float still holds each whole quantum
// exactly. Raising either number past that would break the match between a round and its replay.
static const float MAX_AIM = 1.0e6f;

// The first byte of a record. The fields named by its bits follow in this order, so 5 means a step
// change and then the buttons.
enum : unsigned {
    CHANGED_STEP = 1,
    CHANGED_AIM = 2,
    CHANGED_BUTTONS = 4,
    CHANGED_AXES = 8,
    CHANGED_ASPECT = 16,
    REPEAT = 0x80,  // low seven bits: how many ticks repeat the last one
};

// The nearest 64th, held within 0 to 3: 0.3 becomes 19 / 64 = 0.296875. Rounding a rounded step
// again changes nothing, so pack can repeat it.
double quantizeStep(double step) {
    long q = std::lround(step * STEP_QUANTA);
    if (q < 0) q = 0;
    if (q > MAX_STEP_QUANTUM) q = MAX_STEP_QUANTUM;
    return (double)q / STEP_QUANTA;
}

// Limits come before the rounding, so that lround gets a number it can hold. An axis at 0.5 gives
// 63.5, rounds to 64 and comes back as 64 / 127, about 0.504.
static float quantizeTo(float v, int quanta, float limit) {
    if (!(v > -limit)) v = -limit;  // NaN lands here too
    if (v > limit) v = limit;
    return (float)std::lround(v * quanta) / (float)quanta;
}

// The quantum and the limit of a field of this kind.
static int quantaOf(PlayFieldKind kind) { return kind == PLAY_AIM ? AIM_QUANTA : AXIS_QUANTA; }
static float limitOf(PlayFieldKind kind) { return kind == PLAY_AIM ? MAX_AIM : 1.0f; }

// The const is stripped because pack visits a const command, where a button's type is const bool.
template <class T>
constexpr bool isButton = std::is_same_v<std::remove_const_t<T>, bool>;

// Buttons are exact already and stay as they are. The step is not part of the command and needs
// quantizeStep.
void quantizeCommand(PlayCommand& cmd) {
    forEachPlayField(cmd, [](PlayFieldKind kind, auto& v) {
        if constexpr (!isButton<std::remove_reference_t<decltype(v)>>)
            v = quantizeTo(v, quantaOf(kind), limitOf(kind));
    });
}

// ---- the values of one tick as whole numbers ----

namespace {

// A field's place is the order in which forEachPlayField visits it, counted apart for aims, axes
// and buttons. unpack counts the same way, so a change of that order changes what existing files
// mean.
PackedTick pack(const ReplayTick& t) {
    PackedTick p;
    p.step = (int32_t)std::lround(quantizeStep(t.step) * STEP_QUANTA);
    int axis = 0, aim = 0, bit = 0;
    forEachPlayField(t.cmd, [&](PlayFieldKind kind, const auto& v) {
        if constexpr (isButton<std::remove_reference_t<decltype(v)>>) {
            // The first button visited is bit 0; the third held alone gives 4.
            p.buttons |= (v ? 1u : 0u) << bit++;
        } else {
            // Rounded here again, so a tick that was not quantized first is still stored within
            // range: an aim of 10 becomes 160, and an axis stays within -127 to 127.
            const long whole = std::lround(quantizeTo(v, quantaOf(kind), limitOf(kind)) * quantaOf(kind));
            if (kind == PLAY_AIM) p.aims[aim++] = (int32_t)whole;
            else p.axes[axis++] = (int8_t)whole;
        }
    });
    p.aspect = t.aspect;
    return p;
}

// Divides by the same quanta in the same types as the quantize functions, so the values come out
// equal to those the rounding gave.
ReplayTick unpack(const PackedTick& p) {
    ReplayTick t;
    t.step = (double)p.step / STEP_QUANTA;
    int axis = 0, aim = 0, bit = 0;
    forEachPlayField(t.cmd, [&](PlayFieldKind kind, auto& v) {
        if constexpr (isButton<std::remove_reference_t<decltype(v)>>) {
            v = (p.buttons >> bit++) & 1u;
        } else {
            const int32_t whole = kind == PLAY_AIM ? p.aims[aim++] : p.axes[axis++];
            v = (float)whole / (float)quantaOf(kind);
        }
    });
    t.aspect = p.aspect;
    return t;
}

// The aspect is compared by its bits, the form in which it is stored.
bool samePacked(const PackedTick& a, const PackedTick& b) {
    return a.step == b.step && std::memcmp(a.aims, b.aims, sizeof a.aims) == 0 &&
           a.buttons == b.buttons && std::memcmp(a.axes, b.axes, sizeof a.axes) == 0 &&
           std::memcmp(&a.aspect, &b.aspect, 4) == 0;
}

// ---- bytes ----

void putU32(std::string& out, uint32_t v) {
    // Lowest byte first, whatever the machine's own order.
    for (int i = 0; i < 4; ++i) out.push_back((char)(v >> (8 * i)));
}

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 is written as 0xAC
// 0x02.
void putVarint(std::string& out, uint32_t v) {
    while (v >= 0x80) {
        out.push_back((char)(v | 0x80));
        v >>= 7;
    }
    out.push_back((char)v);
}

// Puts the sign in the lowest bit, so small changes either way stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3.
uint32_t zigzag(int32_t v) { return ((uint32_t)v << 1) ^ (uint32_t)(v >> 31); }
int32_t unzigzag(uint32_t v) { return (int32_t)(v >> 1) ^ -(int32_t)(v & 1); }

// Reads forward within [at, end) of a string it only refers to, which must outlive it. A read past
// the end gives 0 and clears ok, which stays cleared, so callers can read several values and check
// once.
struct Reader {
    const std::string& bytes;
    size_t at = 0;
    size_t end;
    bool ok = true;

    Reader(const std::string& b, size_t from, size_t to) : bytes(b), at(from), end(to) {}
    // Unsigned: at must not pass end, or this wraps to a huge number.
    size_t left() const { return end - at; }
    uint8_t u8() {
        if (at >= end) {
            ok = false;
            return 0;
        }
        return (uint8_t)bytes[at++];
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= (uint32_t)u8() << (8 * i);
        return v;
    }
    uint32_t varint() {
        uint32_t v = 0;
        // Five bytes at most; the fifth has room for only the top four bits.
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t b = u8();
            if (shift == 28 && b > 0x0f) ok = false;  // more than 32 bits
            v |= (uint32_t)(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok = false;
        return 0;
    }
};

// One record of tick data: a tick, which becomes *last, or a repeat of *last,
// whose count goes to *repeats. Null, or the reason the record is refused.
const char* readRecord(Reader& r, PackedTick& last, unsigned& repeats) {
    repeats = 0;
    const unsigned flags = r.u8();
    if (!r.ok) return "truncated tick data";
    if (flags & REPEAT) {
        repeats = flags & 0x7f;
        // A count of 0 must be refused: callers take repeats == 0 to mean a newly changed tick.
        return repeats == 0 ? "damaged tick data" : nullptr;
    }
    // A tick without changes is written as a repeat, so an empty flag byte is damage, as are the
    // two bits with no meaning.
    if (flags == 0 || (flags & ~31u)) return "damaged tick data";
    // Changes go into a copy, so a refused record leaves last as it was; fields without a flag
    // keep their last value.
    PackedTick p = last;
    // Added unsigned like the aim: a damaged change must not overflow before the range check.
    if (flags & CHANGED_STEP) p.step = (int32_t)((uint32_t)last.step + (uint32_t)unzigzag(r.varint()));
    if (flags & CHANGED_AIM)
        for (int i = 0; i < PLAY_AIMS; ++i)
            p.aims[i] = (int32_t)((uint32_t)last.aims[i] + (uint32_t)unzigzag(r.varint()));
    if (flags & CHANGED_BUTTONS) p.buttons = r.varint();
    // Axes are stored as they are, one byte each, not as differences.
    if (flags & CHANGED_AXES)
        for (int i = 0; i < PLAY_AXES; ++i) p.axes[i] = (int8_t)r.u8();
    if (flags & CHANGED_ASPECT) {
        const uint32_t bits = r.u32();
        std::memcpy(&p.aspect, &bits, 4);
    }
    // Checked before the ranges, since the zeros of a failed read could pass as real values.
    if (!r.ok) return "truncated tick data";
    const int32_t aimLimit = (int32_t)(MAX_AIM * AIM_QUANTA);
    // The shift leaves something only when a bit beyond the known buttons is set. A NaN aspect
    // fails its comparisons and is refused too.
    bool inRange = p.step >= 0 && p.step <= MAX_STEP_QUANTUM && !(p.buttons >> PLAY_BUTTONS) &&
                   p.aspect >= MIN_ASPECT_RATIO && p.aspect <= MAX_ASPECT_RATIO;
    for (int32_t aim : p.aims) inRange = inRange && aim >= -aimLimit && aim <= aimLimit;
    // Only -128 needs refusing; a signed byte cannot exceed 127.
    for (int8_t axis : p.axes) inRange = inRange && axis >= -AXIS_QUANTA;
    if (!inRange) return "damaged tick data";
    last = p;
    return nullptr;
}

const char CUT_MARK[4] = {'C', 'U', 'T', '1'};
// Magic, the version's length and bytes, seed, ticks, score, payload size, level and speed.
const size_t MOST_HEADER_BYTES = sizeof MAGIC + 1 + MAX_VERSION + 16 + 2;
// The mark and the four bytes of the round's final score.
const size_t CUT_BYTES = sizeof CUT_MARK + 4;
// Flags, step, the aims, buttons, the axes, aspect.
const size_t MOST_TICK_BYTES = 1 + 5 + 5 * PLAY_AIMS + 5 + PLAY_AXES + 4;

}  // namespace

void appendTick(ReplayTicks& ticks, const ReplayTick& tick) {
    const PackedTick p = pack(tick);
    std::string& out = ticks.bytes;
    // A repeat needs a tick before it; the first is always written out.
    if (ticks.count > 0 && samePacked(p, ticks.last)) {
        // The count shares its byte with the REPEAT bit, so it must stop at 127: one more would
        // carry the byte over to 0. 130 repeats become 0xFF and 0x83.
        if (ticks.repeatAt != std::string::npos && (out[ticks.repeatAt] & 0x7f) < 127) {
            ++out[ticks.repeatAt];
        } else {
            ticks.repeatAt = out.size();
            out.push_back((char)(REPEAT | 1));
        }
    } else {
        const PackedTick& last = ticks.last;
        unsigned flags = 0;
        // A first tick equal to the defaults would have no flags, which readRecord refuses, so its
        // step is written even as a change of 0.
        if (p.step != last.step || ticks.count == 0) flags |= CHANGED_STEP;
        if (std::memcmp(p.aims, last.aims, sizeof p.aims) != 0) flags |= CHANGED_AIM;
        if (p.buttons != last.buttons) flags |= CHANGED_BUTTONS;
        if (std::memcmp(p.axes, last.axes, sizeof p.axes) != 0) flags |= CHANGED_AXES;
        if (std::memcmp(&p.aspect, &last.aspect, 4) != 0) flags |= CHANGED_ASPECT;
        out.push_back((char)flags);
        if (flags & CHANGED_STEP) putVarint(out, zigzag(p.step - last.step));
        if (flags & CHANGED_AIM)
            for (int i = 0; i < PLAY_AIMS; ++i) putVarint(out, zigzag(p.aims[i] - last.aims[i]));
        if (flags & CHANGED_BUTTONS) putVarint(out, p.buttons);
        if (flags & CHANGED_AXES)
            for (int i = 0; i < PLAY_AXES; ++i) out.push_back((char)p.axes[i]);
        if (flags & CHANGED_ASPECT) {
            uint32_t bits;
            std::memcpy(&bits, &p.aspect, 4);
            putU32(out, bits);
        }
        ticks.last = p;
        // A later repeat must follow this record, not add to a count that stands before it.
        ticks.repeatAt = std::string::npos;
    }
    ++ticks.count;
    // Adds the rounded step, as decodeReplay does, so a replay read back has the same time.
    ticks.time += (double)p.step / STEP_QUANTA;
}

// Assumes the largest possible next tick, so it must be asked before each append.
bool replayHasRoom(const Replay& replay) {
    const ReplayTicks& t = replay.ticks;
    if (t.time >= REPLAY_MAX_TIME || t.count >= REPLAY_MAX_TICKS) return false;
    // Counts the tick to come: with 59 recorded, the 60th brings a checksum of four bytes.
    const uint64_t checksumBytes = (uint64_t)((t.count + 1) / REPLAY_CHECK_EVERY) * 4;
    // The cut ending is reserved from the start, because it is added just when there is no more
    // room.
    return MOST_HEADER_BYTES + t.bytes.size() + MOST_TICK_BYTES + checksumBytes + CUT_BYTES <=
           REPLAY_MAX_BYTES;
}

// The cursor keeps a pointer, so the ticks must outlive it.
ReplayCursor replayCursor(const ReplayTicks& ticks) {
    ReplayCursor c;
    c.ticks = &ticks;
    return c;
}

// A record is read only when the last one is used up: a changed tick followed by 0x83 gives that
// tick four times, one for itself and three repeats.
bool nextTick(ReplayCursor& c, ReplayTick& tick) {
    if (c.repeats == 0) {
        // The tick data was checked when it was read: a record either fits whole or ends it.
        if (!c.ticks || c.at >= c.ticks->bytes.size()) return false;
        Reader r(c.ticks->bytes, c.at, c.ticks->bytes.size());
        unsigned repeats = 0;
        if (readRecord(r, c.last, repeats)) return false;
        c.at = r.at;
        c.repeats = repeats > 0 ? repeats : 1;
    }
    --c.repeats;
    tick = unpack(c.last);
    return true;
}

std::vector<ReplayTick> allTicks(const ReplayTicks& ticks) {
    std::vector<ReplayTick> all;
    ReplayCursor c = replayCursor(ticks);
    ReplayTick t;
    while (nextTick(c, t)) all.push_back(t);
    return all;
}

std::string encodeReplay(const Replay& replay) {
    std::string out(MAGIC, sizeof MAGIC);
    const std::string version = replay.version.substr(0, MAX_VERSION);
    out.push_back((char)version.size());
    out += version;
    putU32(out, replay.seed);
    putU32(out, replay.ticks.count);
    putU32(out, (uint32_t)replay.finalScore);
    putU32(out, (uint32_t)replay.ticks.bytes.size());
    out.push_back((char)replay.setup.level);
    out.push_back((char)replay.setup.speedPercent);
    out += replay.ticks.bytes;
    // Their number is not stored: the reader works it out as ticks / 60, so 150 ticks must come
    // with exactly two.
    for (uint32_t c : replay.checksums) putU32(out, c);
    // Only a cut round says so: every other file reads as before.
    if (replay.cut) {
        out.append(CUT_MARK, sizeof CUT_MARK);
        putU32(out, (uint32_t)replay.roundScore);
    }
    return out;
}

static bool fail(std::string& reason, const std::string& why) {
    reason = why;
    return false;
}

// Fills out as it goes, so after a false return it may hold part of a replay and must not be used.
bool decodeReplay(const std::string& bytes, Replay& out, std::string& reason) {
    out = Replay{};
    const size_t formatAt = sizeof MAGIC - 1;
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, formatAt) != 0)
        return fail(reason, "not a replay");
    const char format = bytes[formatAt];
    // Must come before the next test, which would call a later format no replay at all.
    if (format > MAGIC[formatAt] && format <= '9') return fail(reason, "made by a later version of the game");
    if (format != MAGIC[formatAt] && format != FIRST_FORMAT) return fail(reason, "not a replay");
    if (bytes.size() > REPLAY_MAX_BYTES) return fail(reason, "sizes out of bounds");
    Reader head(bytes, sizeof MAGIC, bytes.size());
    const size_t versionSize = head.u8();
    // The length is checked against what is left before at moves past the version.
    if (!head.ok || versionSize > MAX_VERSION || head.left() < versionSize)
        return fail(reason, "truncated");
    out.version = bytes.substr(head.at, versionSize);
    head.at += versionSize;
    out.seed = head.u32();
    const uint32_t tickCount = head.u32();
    out.finalScore = (int32_t)head.u32();
    const uint32_t payloadSize = head.u32();
    if (format != FIRST_FORMAT) {
        out.setup.level = head.u8();
        out.setup.speedPercent = head.u8();
    }
    if (!head.ok) return fail(reason, "truncated");
    // A level is known only when the row found for it carries that same level.
    if (difficultyRow(out.setup.level).level != out.setup.level) return fail(reason, "unknown difficulty level");
    const RangedSetting& speed = RANGED_SETTINGS[SETTING_GAME_SPEED];
    if (out.setup.speedPercent < speed.min || out.setup.speedPercent > speed.max)
        return fail(reason, "game speed out of bounds");
    if (tickCount > REPLAY_MAX_TICKS) return fail(reason, "too many ticks");
    // A record gives at least one tick and has a largest size, which bounds the payload by the
    // tick count. The product is taken in 64 bits so that it cannot wrap.
    if (payloadSize > (uint64_t)tickCount * MOST_TICK_BYTES) return fail(reason, "sizes out of bounds");
    const uint64_t checksumBytes = (uint64_t)(tickCount / REPLAY_CHECK_EVERY) * 4;
    const uint64_t whole = (uint64_t)payloadSize + checksumBytes;
    if ((uint64_t)head.left() < whole) return fail(reason, "truncated");
    // Cannot go below zero after the test above. What remains must be nothing or exactly the cut
    // ending.
    const uint64_t extra = (uint64_t)head.left() - whole;
    if (extra != 0 && (extra != CUT_BYTES ||
                       std::memcmp(bytes.data() + head.at + whole, CUT_MARK, sizeof CUT_MARK) != 0))
        return fail(reason, "sizes out of bounds");

    // Every record is checked here, so that reading the ticks later cannot fail.
    Reader r(bytes, head.at, head.at + payloadSize);
    PackedTick last;
    uint32_t count = 0;
    double time = 0;
    while (r.left() > 0) {
        unsigned repeats = 0;
        if (const char* why = readRecord(r, last, repeats)) return fail(reason, why);
        // A repeat with no tick before it would repeat the defaults.
        if (repeats > 0 && count == 0) return fail(reason, "damaged tick data");
        const uint32_t n = repeats > 0 ? repeats : 1;
        if ((uint64_t)count + n > tickCount) return fail(reason, "damaged tick data");
        count += n;
        time += (double)n * last.step / STEP_QUANTA;
    }
    if (count != tickCount) return fail(reason, "damaged tick data");
    out.ticks.bytes = bytes.substr(head.at, payloadSize);
    out.ticks.count = count;
    out.ticks.time = time;
    // Lets appendTick go on from here; repeatAt stays unset, so a repeat would open a new byte.
    out.ticks.last = last;

    Reader sums(bytes, head.at + payloadSize, bytes.size());
    for (uint32_t i = 0; i < tickCount / REPLAY_CHECK_EVERY; ++i) out.checksums.push_back(sums.u32());
    // Without a cut the round ended with its recording, so both scores are the same.
    out.roundScore = out.finalScore;
    if (extra == CUT_BYTES) {
        // The mark was compared above; only the score after it is still to be read.
        sums.at += sizeof CUT_MARK;
        out.cut = true;
        out.roundScore = (int32_t)sums.u32();
    }
    return true;
}
