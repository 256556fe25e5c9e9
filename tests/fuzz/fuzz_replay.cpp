// Any bytes as a replay file, read the way --replay and --verify-replay read one.
// What is accepted must survive being written again: the second reading gives
// the same round, and writing that gives the same bytes.
#include "records/replay_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Decodes the input and, if it is accepted, encodes, decodes and encodes it once more. The two
// decoded replays are compared field by field, the two encodings byte by byte, and check aborts at
// the first difference so that the fuzzer records the input. Floats are compared by their bits,
// since == would call a NaN different from itself and take -0 for +0.
static bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field of the command through its one list, floats by their bits.
static std::vector<uint32_t> fieldBits(const PlayCommand& cmd) {
    std::vector<uint32_t> bits;
    forEachPlayField(cmd, [&bits](PlayFieldKind, const auto& v) {
        uint32_t b = 0;
        std::memcpy(&b, &v, sizeof v);
        bits.push_back(b);
    });
    return bits;
}

static bool sameTick(const ReplayTick& a, const ReplayTick& b) {
    return std::memcmp(&a.step, &b.step, sizeof a.step) == 0 && sameBits(a.aspect, b.aspect) &&
           fieldBits(a.cmd) == fieldBits(b.cmd);
}

static void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "replay round trip: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Replay first;
    std::string reason;
    if (!decodeReplay(bytes, first, reason)) {
        check(!reason.empty(), "refused without a reason");
        return 0;
    }
    const std::string written = encodeReplay(first);
    Replay second;
    check(decodeReplay(written, second, reason), "what was read cannot be read again");
    check(second.version == first.version && second.seed == first.seed &&
              second.finalScore == first.finalScore && second.checksums == first.checksums &&
              second.cut == first.cut && second.roundScore == first.roundScore,
          "the header, the checksums or the cut changed");
    const std::vector<ReplayTick> a = allTicks(first.ticks), b = allTicks(second.ticks);
    check(a.size() == first.ticks.count && b.size() == a.size(), "the tick count changed");
    for (size_t i = 0; i < a.size(); ++i) check(sameTick(a[i], b[i]), "a tick changed");
    check(encodeReplay(second) == written, "writing it again gave other bytes");
    return 0;
}
