/*
 * Checks an Ogg file held in memory by walking its pages from the first byte. Each page's header
 * gives its size and so the start of the next page. The walk stops at the first fault, and the
 * end-of-stream flag is judged only for the last page.
 */
#include "resources/ogg_pages.h"

#include <cstdint>

// The page checksum: CRC-32 with polynomial 0x04c11db7, not reflected, starting at
// 0, taken over the page with its own checksum field read as zeros.
static uint32_t pageChecksum(const unsigned char* page, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char byte = i >= 22 && i < 26 ? 0 : page[i];
        crc ^= (uint32_t)byte << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

static uint32_t littleEndian32(const unsigned char* p) {
    // Without the casts, p[3] << 24 would be an int shift that can reach the sign bit.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

std::string oggDamage(const std::vector<unsigned char>& bytes) {
    const size_t HEADER = 27;  // up to the segment count
    const unsigned char END_OF_STREAM = 0x04;
    size_t at = 0;
    unsigned char lastFlags = 0;
    while (at < bytes.size()) {
        const unsigned char* page = bytes.data() + at;
        const size_t left = bytes.size() - at;
        const bool capture = left >= 4 && page[0] == 'O' && page[1] == 'g' && page[2] == 'g' &&
                             page[3] == 'S';
        if (!capture) {
            if (at == 0) return "not an Ogg Vorbis sound";
            return "stray bytes after the last page, from byte " + std::to_string(at);
        }
        // page[26] may be read only once the 27 fixed bytes are known to be there.
        if (left < HEADER || left < HEADER + page[26])
            return "truncated: cut off inside the page at byte " + std::to_string(at);
        size_t body = 0;
        // Each table byte is a segment's length: two segments of 255 and 10 bytes make a page of
        // 27 + 2 + 265 = 294 bytes.
        for (int s = 0; s < page[26]; ++s) body += page[HEADER + s];
        const size_t size = HEADER + page[26] + body;
        if (left < size)
            return "truncated: cut off inside the page at byte " + std::to_string(at);
        // Needs the size test above, since it reads the whole page.
        if (pageChecksum(page, size) != littleEndian32(page + 22))
            return "damaged: the page at byte " + std::to_string(at) + " fails its checksum";
        lastFlags = page[5];
        at += size;
    }
    if (bytes.empty()) return "empty file";
    if (!(lastFlags & END_OF_STREAM)) return "truncated: ends before the end of its stream";
    return "";
}
