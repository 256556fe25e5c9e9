// Any bytes through the game's number reader: it must finish, in time, without
// undefined behaviour.
#include "core/config.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    volatile float sink = parseNumber(text);
    (void)sink;
    return 0;
}
