#include "game/best_score.h"

#include "core/log.h"
#include "core/safe_file.h"
#include "core/text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

bool parseBestScore(const std::string& text, int32_t* value) {
    // One number, digits only, with blanks or a line end around it.
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return false;
    size_t end = text.find_last_not_of(" \t\r\n") + 1;
    int64_t v = 0;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > INT32_MAX) return false;
    }
    *value = (int32_t)v;
    return true;
}

static std::string asideName(const std::string& path) {
    std::error_code ec;
    std::string name = path + ".corrupt";
    for (int n = 2; fs::exists(name, ec) || ec; ++n) {
        name = path + ".corrupt-" + std::to_string(n);
        if (n > 1000) break;  // a folder we cannot look into: try the last name anyway
    }
    return name;
}

static void keepAside(const std::string& path, const std::string& why) {
    const std::string aside = asideName(path);
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        reportWarning(path + " " + why + ", kept as " + aside + "; no best score so far.");
    else
        reportWarning(path + " " + why + " and could not be renamed; no best score so far.");
}

BestScore loadBestScore(const std::string& path) {
    BestScore best;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return best;
    if (ec || !fs::is_regular_file(fs::status(path, ec))) {
        keepAside(path, "is not a readable file");
        return best;
    }
    std::ifstream in(path, std::ios::binary);
    // One line with a number is short: anything longer is not a score file.
    char buffer[64];
    in.read(buffer, sizeof buffer);
    if (!in.is_open() || in.bad()) {
        keepAside(path, "could not be read");
        return best;
    }
    const std::string text(buffer, (size_t)in.gcount());
    in.close();
    int32_t value = 0;
    if (text.size() == sizeof buffer || !parseBestScore(text, &value)) {
        keepAside(path, "holds no score");
        return best;
    }
    best.known = true;
    best.value = value;
    return best;
}

bool recordRoundScore(BestScore& best, int32_t score, const std::string& path) {
    if (best.known && score <= best.value) return false;
    best.known = true;
    best.value = score;
    if (!writeFileSafely(path, toString(score) + "\n"))
        // In the log only: a message box would stop the game over a score file.
        logLine("Warning: The best score could not be saved to " + path + ".");
    return true;
}

std::string bestScoreText(const BestScore& best) {
    if (!best.known) return "";
    return "Best: " + toString(best.value);
}
