#include "core/config.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

// Reads from the end toward the start: digits right of the rightmost point are
// the fraction (scaled from the leftmost point), a '-' negates what was read.
// The place values are kept as running products so a long text reads in one
// pass; a value beyond the float range saturates at the float maximum.
float parseNumber(const std::string& s) {
    const int n = (int)s.size();
    if (n == 0) return 1.0f;

    bool hasPoint = false;
    int d = 0;
    for (int k = n - 1; k >= 0; --k) {
        if (s[k] == '.') {
            hasPoint = true;
            d = k;
        }
    }

    // fractionScale[j] is 1 divided by 10, j times, rounding after each step;
    // past the point where it reaches 0 every further place is 0 as well.
    std::vector<float> fractionScale(1, 1.0f);
    if (hasPoint) {
        while ((int)fractionScale.size() < n - d && fractionScale.back() != 0.0f)
            fractionScale.push_back(fractionScale.back() / 10.0f);
    }

    float r = 0.0f;
    float placeScale = 1.0f;  // 1 multiplied by 10, (p - 1) times
    bool fraction = hasPoint;
    for (int k = n - 1; k >= 0; --k) {
        const char c = s[k];
        if (c == '.') {
            fraction = false;
            placeScale = 1.0f;
            continue;
        }
        if (c == '-') return r > FLT_MAX ? -FLT_MAX : -r;
        // A '0' adds nothing; skipping it also keeps 0 x infinity out of r.
        if (c >= '1' && c <= '9') {
            const int digit = c - '0';
            if (fraction) {
                const size_t j = (size_t)(k - d);
                const float scale = j < fractionScale.size() ? fractionScale[j] : 0.0f;
                r = (float)(r + digit * scale);
            } else {
                r = (float)(r + digit * placeScale);
            }
        }
        // Any other character adds nothing but still takes a place.
        placeScale = placeScale * 10.0f;
    }
    return r > FLT_MAX ? FLT_MAX : r;
}

// Out-of-range values clamp to the int range instead of overflowing.
int parseInt(const std::string& s) { return floatToInt(parseNumber(s)); }

int floatToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return (int)std::trunc(f);
}

static const char* lookup(const ALLEGRO_CONFIG* cfg, const char* section, const char* key) {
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
