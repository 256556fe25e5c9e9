// Any animations.txt text, read line by line the way the set loader reads it.
#include "anim/animation.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;  // fmemopen refuses an empty buffer
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!in) return 0;
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        AnimationLine entry;
        std::string problem;
        if (!readAnimationLine(line, entry, &problem)) {
            // A line that gives nothing is skipped in silence or for too few fields.
            if (!problem.empty() && problem.find(" where 4 are needed") == std::string::npos)
                abort();
            continue;
        }
        // The name becomes a folder path: it is never empty and holds no space.
        if (entry.name.empty() || entry.name.find(' ') != std::string::npos) abort();
    }
    std::fclose(in);
    return 0;
}
