/*
 * Keeps the best rounds in a file and takes the best score from the table's first entry. Loading
 * always yields a table: a missing file gives an empty one, and an unusable file is moved aside if
 * possible, so the next save does not replace it. When a round ends, recordRoundScore updates the
 * table, then the file, then the best score.
 */
#include "game/best_score.h"

#include "core/log.h"
#include "core/safe_file.h"
#include "core/text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

static std::string asideName(const std::string& path) {
    std::error_code ec;
    std::string name = path + ".corrupt";
    // An error counts as a taken name, since rename would silently replace a file already there.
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

ScoreTable loadScoreTable(const std::string& path) {
    ScoreTable table;
    std::error_code ec;
    // Looks at the link itself, so a dangling link is not taken for a missing file; the status
    // call below follows it and sends it aside.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return table;
    if (ec || !fs::is_regular_file(fs::status(path, ec))) {
        keepAside(path, "is not a readable file");
        return table;
    }
    std::ifstream in(path, std::ios::binary);
    // Ten rounds are short: anything much longer is not a score file.
    static char buffer[16384];
    in.read(buffer, sizeof buffer);
    // Reaching the end early is normal for a file shorter than the buffer, so only bad() counts as
    // a failed read.
    if (!in.is_open() || in.bad()) {
        keepAside(path, "could not be read");
        return table;
    }
    const std::string text(buffer, (size_t)in.gcount());
    in.close();
    // A full buffer may hold only the start of a longer file, so it is refused without parsing.
    if (text.size() == sizeof buffer || !parseScoreTable(text, &table)) {
        keepAside(path, "holds no score");
        return ScoreTable();
    }
    return table;
}

BestScore bestOf(const ScoreTable& table) {
    BestScore best;
    if (table.entries.empty()) return best;
    best.known = true;
    best.value = table.entries.front().score;
    return best;
}

BestScore loadBestScore(const std::string& path) { return bestOf(loadScoreTable(path)); }

bool saveScoreTable(const ScoreTable& table, const std::string& path) {
    if (writeFileSafely(path, formatScoreTable(table))) return true;
    logLine("Warning: The best score could not be saved to " + path + ".");
    return false;
}

bool recordRoundScore(ScoreTable& table, BestScore& best, const ScoreEntry& round,
                      const std::string& path, int* rank) {
    // An equal score does not beat the best.
    const bool beats = !best.known || round.score > best.value;
    const int at = insertScore(table, round);
    if (rank) *rank = at;
    if (at >= 0) saveScoreTable(table, path);
    // Done even when the save failed, so the new best still counts for this run.
    if (beats) {
        best.known = true;
        best.value = round.score;
    }
    return beats;
}

std::string bestScoreText(const BestScore& best) {
    if (!best.known) return "";
    return "Best: " + toString(best.value);
}
