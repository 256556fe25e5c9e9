/*
 * Turns settings text into strings, floats and ints, with a default for what the settings lack.
 * The getters all go through lookup, and the numeric ones hand its text to parseNumber, which
 * accepts any string and reports no error.
 */
#include "app/config.h"

#include <cmath>

// Reads from the end toward the start: digits right of the rightmost point are
// the fraction (scaled from the leftmost point), a '-' negates what was read.
float parseNumber(const std::string& s) {
    const int n = (int)s.size();
    // A key that is present but empty therefore gives 1, not the caller's default.
    if (n == 0) return 1.0f;

    bool hasPoint = false;
    int d = 0;
    for (int k = n - 1; k >= 0; --k) {
        if (s[k] == '.') {
            hasPoint = true;
            d = k;
        }
    }

    float r = 0.0f;
    // The place counted from the right, 1 for the ones. In "12.5" the 5 adds 0.5, the point resets
    // p to 1, then the 2 adds 2 and the 1 adds 10.
    int p = 1;
    bool fraction = hasPoint;
    for (int k = n - 1; k >= 0; --k) {
        const char c = s[k];
        if (c == '.') {
            fraction = false;
            p = 1;
            continue;
        }
        if (c == '-') return -r;
        if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (fraction) {
                float scale = 1.0f;
                for (int i = 0; i < k - d; ++i) scale = scale / 10.0f;
                r = (float)(r + digit * scale);
            } else {
                float scale = 1.0f;
                for (int i = 0; i < p - 1; ++i) scale = scale * 10.0f;
                r = (float)(r + digit * scale);
            }
        }
        // Any other character adds nothing but still takes a place.
        ++p;
    }
    return r;
}

// Cuts toward zero: "2.9" gives 2 and "-2.9" gives -2.
int parseInt(const std::string& s) { return (int)std::trunc(parseNumber(s)); }

static const char* lookup(const ALLEGRO_CONFIG* cfg, const char* section, const char* key) {
    // Without a config every getter returns its default.
    if (!cfg) return nullptr;
    return al_get_config_value(cfg, section, key);
}

std::string configGetString(const ALLEGRO_CONFIG* cfg, const char* section, const char* key,
                            const std::string& def) {
    const char* v = lookup(cfg, section, key);
    return v ? std::string(v) : def;
}

float configGetFloat(const ALLEGRO_CONFIG* cfg, const char* section, const char* key, float def) {
    const char* v = lookup(cfg, section, key);
    return v ? parseNumber(v) : def;
}

int configGetInt(const ALLEGRO_CONFIG* cfg, const char* section, const char* key, int def) {
    const char* v = lookup(cfg, section, key);
    return v ? parseInt(v) : def;
}
