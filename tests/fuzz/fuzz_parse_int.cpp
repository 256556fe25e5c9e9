// Any bytes through the game's integer reader: huge and odd numbers included.
#include "core/config.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    volatile int sink = parseInt(text);
    (void)sink;
    return 0;
}
