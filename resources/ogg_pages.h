// Whether an Ogg file is whole. Allegro's decoder takes a cut-off file without a
// word (half a sound decodes to no samples at all, half the tune to half a tune),
// so the data check walks the file's pages itself.
#pragma once

#include <string>
#include <vector>

// Empty when the pages chain from the first byte to the last, each with a right
// checksum, the last one closing the stream; otherwise what is wrong, and where.
std::string oggDamage(const std::vector<unsigned char>& bytes);
