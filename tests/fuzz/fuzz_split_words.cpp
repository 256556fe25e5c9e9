// Any line through the word splitter; the words it gives must be real words of
// the line, in order.
#include "core/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    size_t from = 0;
    for (const std::string& word : splitWords(line)) {
        if (word.empty() || word.find(' ') != std::string::npos) abort();
        // Each word stands in the line after the previous one and is followed by a space.
        const size_t at = line.find(word, from);
        if (at == std::string::npos || at + word.size() >= line.size()) abort();
        if (line[at + word.size()] != ' ') abort();
        from = at + word.size();
    }
    return 0;
}
