/*
 * Turns a recorded round into a byte string and back. Encoding rounds each tick to whole numbers
 * with pack, then writes only the groups of values that differ from the last written tick, or
 * folds an identical tick into a repeat count; decoding walks those bytes with a Reader and
 * rebuilds ticks with unpack. Both directions start from a default Packed, so they must agree on
 * its defaults, the flag bits and the field order. The layout is magic, version length and text,
 * seed, tick count, final score, payload size, payload, checksums.
 */
#include "game/replay_file.h"

#include <cmath>
#include <cstring>

static const char MAGIC[8] = {'V', 'O', 'R', 'N', 'R', 'P', 'L', '1'};
static const size_t MAX_VERSION = 64;

// Stored integers are multiples of these fractions, so changing one changes what existing files
// decode to.
static const int STEP_QUANTA = 64;
static const int AIM_QUANTA = 16;
static const int AXIS_QUANTA = 127;
static const int MAX_STEP_QUANTUM = 3 * STEP_QUANTA;  // the step never exceeds 3
// Times AIM_QUANTA this is 16,000,000, under 2^24, so a float holds every aim quantum up to the
// limit exactly.
static const float MAX_AIM = 1.0e6f;

// The low five bits name the groups that follow the flag byte, written in this order. A byte with
// REPEAT set has nothing after it.
enum : unsigned {
    CHANGED_STEP = 1,
    CHANGED_AIM = 2,
    CHANGED_BUTTONS = 4,
    CHANGED_AXES = 8,
    CHANGED_ASPECT = 16,
    REPEAT = 0x80,  // low seven bits: how many ticks repeat the last one
};

// Clamps after rounding: 1.01 becomes 65 quanta and comes back as 1.015625, while a negative step
// becomes 0.
double quantizeStep(double step) {
    long q = std::lround(step * STEP_QUANTA);
    if (q < 0) q = 0;
    if (q > MAX_STEP_QUANTUM) q = MAX_STEP_QUANTUM;
    return (double)q / STEP_QUANTA;
}

static float quantizeTo(float v, int quanta, float limit) {
    // The negated test matters: every comparison with NaN is false, so v < -limit would let it
    // through to lround.
    if (!(v > -limit)) v = -limit;  // NaN lands here too
    if (v > limit) v = limit;
    return (float)std::lround(v * quanta) / (float)quanta;
}

// Rounds with the same quantizeTo calls as pack, so a command treated here equals the one decoded
// from the file.
void quantizeCommand(TickCommand& cmd) {
    cmd.aimX = quantizeTo(cmd.aimX, AIM_QUANTA, MAX_AIM);
    cmd.aimY = quantizeTo(cmd.aimY, AIM_QUANTA, MAX_AIM);
    cmd.throttle = quantizeTo(cmd.throttle, AXIS_QUANTA, 1);
    cmd.steer = quantizeTo(cmd.steer, AXIS_QUANTA, 1);
}

// Starts from a default command and copies field by field. A new gameplay field has to be added
// here, in pack and in unpack, or it is lost from replays.
TickCommand gameplayOf(const TickCommand& cmd) {
    TickCommand g;
    g.throttle = cmd.throttle;
    g.steer = cmd.steer;
    g.bothPedals = cmd.bothPedals;
    g.boost = cmd.boost;
    g.aimX = cmd.aimX;
    g.aimY = cmd.aimY;
    g.fireGun = cmd.fireGun;
    g.fireWeapon = cmd.fireWeapon;
    g.previousWeapon = cmd.previousWeapon;
    g.nextWeapon = cmd.nextWeapon;
    for (int n = 0; n < CHOOSABLE_WEAPONS; ++n) g.chooseWeapon[n] = cmd.chooseWeapon[n];
    return g;
}

// ---- the values of one tick as whole numbers ----

namespace {

// The defaults are the state that the first tick's differences are taken from, in both directions;
// changing one alters how existing files decode. STEP_QUANTA stands for a step of 1.
struct Packed {
    int32_t step = STEP_QUANTA;
    int32_t aimX = 0, aimY = 0;
    uint32_t buttons = 0;
    int8_t throttle = 0, steer = 0;
    float aspect = 4.0f / 3.0f;
};

Packed pack(const ReplayTick& t) {
    Packed p;
    p.step = (int32_t)std::lround(quantizeStep(t.step) * STEP_QUANTA);
    p.aimX = (int32_t)std::lround(quantizeTo(t.cmd.aimX, AIM_QUANTA, MAX_AIM) * AIM_QUANTA);
    p.aimY = (int32_t)std::lround(quantizeTo(t.cmd.aimY, AIM_QUANTA, MAX_AIM) * AIM_QUANTA);
    // 64/127 has no exact float, so multiplying back may land just beside 64; lround recovers the
    // integer.
    p.throttle = (int8_t)std::lround(quantizeTo(t.cmd.throttle, AXIS_QUANTA, 1) * AXIS_QUANTA);
    p.steer = (int8_t)std::lround(quantizeTo(t.cmd.steer, AXIS_QUANTA, 1) * AXIS_QUANTA);
    // The order here fixes the bit numbers: boost is bit 0, bothPedals bit 5, and the weapons
    // follow from bit 6. unpack must list them the same way.
    const bool bits[] = {t.cmd.boost,          t.cmd.fireGun,    t.cmd.fireWeapon,
                         t.cmd.previousWeapon, t.cmd.nextWeapon, t.cmd.bothPedals};
    int bit = 0;
    for (bool b : bits) p.buttons |= (b ? 1u : 0u) << bit++;
    for (int n = 0; n < CHOOSABLE_WEAPONS; ++n) p.buttons |= (t.cmd.chooseWeapon[n] ? 1u : 0u) << bit++;
    p.aspect = t.aspect;
    return p;
}

// Has to equal the number of bits pack sets, and stay below 32 because the decoder shifts a 32-bit
// value by it.
const int BUTTON_BITS = 6 + CHOOSABLE_WEAPONS;

ReplayTick unpack(const Packed& p) {
    ReplayTick t;
    t.step = (double)p.step / STEP_QUANTA;
    t.cmd.aimX = (float)p.aimX / AIM_QUANTA;
    t.cmd.aimY = (float)p.aimY / AIM_QUANTA;
    t.cmd.throttle = (float)p.throttle / AXIS_QUANTA;
    t.cmd.steer = (float)p.steer / AXIS_QUANTA;
    int bit = 0;
    bool* bits[] = {&t.cmd.boost,          &t.cmd.fireGun,    &t.cmd.fireWeapon,
                    &t.cmd.previousWeapon, &t.cmd.nextWeapon, &t.cmd.bothPedals};
    for (bool* b : bits) *b = (p.buttons >> bit++) & 1u;
    for (int n = 0; n < CHOOSABLE_WEAPONS; ++n) t.cmd.chooseWeapon[n] = (p.buttons >> bit++) & 1u;
    t.aspect = p.aspect;
    return t;
}

bool samePacked(const Packed& a, const Packed& b) {
    // The aspect is compared by its bits, which is also how it is stored, so a NaN equals itself
    // and does not break a run of repeats.
    return a.step == b.step && a.aimX == b.aimX && a.aimY == b.aimY && a.buttons == b.buttons &&
           a.throttle == b.throttle && a.steer == b.steer &&
           std::memcmp(&a.aspect, &b.aspect, 4) == 0;
}

// ---- bytes ----

void putU32(std::string& out, uint32_t v) {
    // Lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back((char)(v >> (8 * i)));
}

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02. A
// 32-bit value takes at most five bytes.
void putVarint(std::string& out, uint32_t v) {
    while (v >= 0x80) {
        out.push_back((char)(v | 0x80));
        v >>= 7;
    }
    out.push_back((char)v);
}

// Folds the sign into the lowest bit so that small changes either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
uint32_t zigzag(int32_t v) { return ((uint32_t)v << 1) ^ (uint32_t)(v >> 31); }
int32_t unzigzag(uint32_t v) { return (int32_t)(v >> 1) ^ -(int32_t)(v & 1); }

// Reads past the end return 0 and clear ok, which is never set again, so a caller can read several
// values and test ok once. It holds a reference: the string must outlive the Reader.
struct Reader {
    const std::string& bytes;
    size_t at = 0;
    size_t end;
    bool ok = true;

    Reader(const std::string& b, size_t from, size_t to) : bytes(b), at(from), end(to) {}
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
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t b = u8();
            // The fifth byte supplies only bits 28 to 31, so anything above 0x0f, a continuation
            // bit included, is refused.
            if (shift == 28 && b > 0x0f) ok = false;  // more than 32 bits
            v |= (uint32_t)(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok = false;
        return 0;
    }
};

}  // namespace

std::string encodeReplay(const Replay& replay) {
    std::string payload;
    Packed last;
    unsigned repeats = 0;
    // A repeat byte counts up to 127, so 300 repeats go out as 127, 127 and 46.
    auto flushRepeats = [&] {
        while (repeats > 0) {
            const unsigned n = repeats > 127 ? 127 : repeats;
            payload.push_back((char)(REPEAT | n));
            repeats -= n;
        }
    };
    for (const ReplayTick& t : replay.ticks) {
        const Packed p = pack(t);
        // A repeat needs a tick before it; the first is always written out.
        if (samePacked(p, last) && &t != &replay.ticks.front()) {
            ++repeats;
            continue;
        }
        // Pending repeats refer to the previous written tick, so they must go out before this one.
        flushRepeats();
        unsigned flags = 0;
        // Forced on the first tick: if it equals the defaults no other flag is set, and the
        // decoder refuses a flag byte of 0.
        if (p.step != last.step || &t == &replay.ticks.front()) flags |= CHANGED_STEP;
        if (p.aimX != last.aimX || p.aimY != last.aimY) flags |= CHANGED_AIM;
        if (p.buttons != last.buttons) flags |= CHANGED_BUTTONS;
        if (p.throttle != last.throttle || p.steer != last.steer) flags |= CHANGED_AXES;
        if (std::memcmp(&p.aspect, &last.aspect, 4) != 0) flags |= CHANGED_ASPECT;
        payload.push_back((char)flags);
        if (flags & CHANGED_STEP) putVarint(payload, zigzag(p.step - last.step));
        if (flags & CHANGED_AIM) {
            putVarint(payload, zigzag(p.aimX - last.aimX));
            putVarint(payload, zigzag(p.aimY - last.aimY));
        }
        if (flags & CHANGED_BUTTONS) putVarint(payload, p.buttons);
        if (flags & CHANGED_AXES) {
            payload.push_back((char)p.throttle);
            payload.push_back((char)p.steer);
        }
        if (flags & CHANGED_ASPECT) {
            uint32_t bits;
            std::memcpy(&bits, &p.aspect, 4);
            putU32(payload, bits);
        }
        last = p;
    }
    flushRepeats();

    std::string out(MAGIC, sizeof MAGIC);
    // The cut keeps the length within one byte and within what decodeReplay accepts.
    const std::string version = replay.version.substr(0, MAX_VERSION);
    out.push_back((char)version.size());
    out += version;
    putU32(out, replay.seed);
    putU32(out, (uint32_t)replay.ticks.size());
    putU32(out, (uint32_t)replay.finalScore);
    putU32(out, (uint32_t)payload.size());
    out += payload;
    // No count is written. The decoder expects ticks / REPLAY_CHECK_EVERY checksums, so 150 ticks
    // must come with exactly 2.
    for (uint32_t c : replay.checksums) putU32(out, c);
    return out;
}

static bool fail(std::string& reason, const std::string& why) {
    reason = why;
    return false;
}

bool decodeReplay(const std::string& bytes, Replay& out, std::string& reason) {
    // After a failure out may hold part of the replay; use it only when true is returned.
    out = Replay{};
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0)
        return fail(reason, "not a replay");
    Reader head(bytes, sizeof MAGIC, bytes.size());
    const size_t versionSize = head.u8();
    if (!head.ok || versionSize > MAX_VERSION || head.left() < versionSize)
        return fail(reason, "truncated");
    out.version = bytes.substr(head.at, versionSize);
    head.at += versionSize;
    out.seed = head.u32();
    const uint32_t tickCount = head.u32();
    out.finalScore = (int32_t)head.u32();
    const uint32_t payloadSize = head.u32();
    if (!head.ok) return fail(reason, "truncated");
    if (tickCount > REPLAY_MAX_TICKS) return fail(reason, "too many ticks");
    // A tick takes at most 1 + 5 + 10 + 5 + 2 + 4 bytes.
    if (payloadSize > (uint64_t)tickCount * 27) return fail(reason, "sizes out of bounds");
    // What follows the header must be exactly the payload and these bytes. The sums are 64-bit so
    // that large sizes cannot wrap around and pass.
    const uint64_t checksumBytes = (uint64_t)(tickCount / REPLAY_CHECK_EVERY) * 4;
    if ((uint64_t)head.left() < (uint64_t)payloadSize + checksumBytes) return fail(reason, "truncated");
    if ((uint64_t)head.left() > (uint64_t)payloadSize + checksumBytes)
        return fail(reason, "sizes out of bounds");

    Reader r(bytes, head.at, head.at + payloadSize);
    Packed last;
    while (r.left() > 0) {
        const unsigned flags = r.u8();
        if (flags & REPEAT) {
            const unsigned n = flags & 0x7f;
            // Checked before the copies are made, so a repeat cannot grow the list past the
            // declared count. A repeat also needs a tick before it.
            if (n == 0 || out.ticks.empty() || out.ticks.size() + n > tickCount)
                return fail(reason, "damaged tick data");
            for (unsigned i = 0; i < n; ++i) out.ticks.push_back(out.ticks.back());
            continue;
        }
        if (flags == 0 || (flags & ~31u)) return fail(reason, "damaged tick data");
        // Groups without a flag keep their values from the last written tick.
        Packed p = last;
        // Added unsigned like the aim: a damaged change must not overflow before the range check.
        if (flags & CHANGED_STEP)
            p.step = (int32_t)((uint32_t)last.step + (uint32_t)unzigzag(r.varint()));
        if (flags & CHANGED_AIM) {
            p.aimX = (int32_t)((uint32_t)last.aimX + (uint32_t)unzigzag(r.varint()));
            p.aimY = (int32_t)((uint32_t)last.aimY + (uint32_t)unzigzag(r.varint()));
        }
        if (flags & CHANGED_BUTTONS) p.buttons = r.varint();
        if (flags & CHANGED_AXES) {
            p.throttle = (int8_t)r.u8();
            p.steer = (int8_t)r.u8();
        }
        if (flags & CHANGED_ASPECT) {
            const uint32_t bits = r.u32();
            std::memcpy(&p.aspect, &bits, 4);
        }
        if (!r.ok) return fail(reason, "truncated tick data");
        const int32_t aimLimit = (int32_t)(MAX_AIM * AIM_QUANTA);
        // Throttle and steer need only a lower test, as 127 is the top of int8_t and -128 is the
        // one value pack never makes. The negated aspect tests also refuse NaN.
        if (p.step < 0 || p.step > MAX_STEP_QUANTUM || p.aimX < -aimLimit || p.aimX > aimLimit ||
            p.aimY < -aimLimit || p.aimY > aimLimit || p.buttons >> BUTTON_BITS ||
            p.throttle < -AXIS_QUANTA || p.steer < -AXIS_QUANTA || !(p.aspect >= 0.1f) ||
            !(p.aspect <= 10.0f))
            return fail(reason, "damaged tick data");
        if (out.ticks.size() >= tickCount) return fail(reason, "damaged tick data");
        out.ticks.push_back(unpack(p));
        last = p;
    }
    if (out.ticks.size() != tickCount) return fail(reason, "damaged tick data");

    // The size tests above guarantee these reads have enough bytes. The checksums are only
    // collected here, not compared with anything.
    Reader sums(bytes, head.at + payloadSize, bytes.size());
    for (uint32_t i = 0; i < tickCount / REPLAY_CHECK_EVERY; ++i) out.checksums.push_back(sums.u32());
    return true;
}
