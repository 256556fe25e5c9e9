#include "records/best_score.h"

#include "core/file_lock.h"
#include "core/log.h"
#include "core/safe_file.h"
#include "core/text.h"
#include "core/translate.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

namespace fs = std::filesystem;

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
    // The file a link leads to goes aside, the link stays: the next table goes where it points.
    const std::string file = followLinks(path);
    const std::string aside = asideName(file);
    if (std::rename(file.c_str(), aside.c_str()) == 0)
        reportWarning(path + " " + why + ", kept as " + aside + "; no best score so far.");
    else
        reportWarning(path + " " + why + " and could not be renamed; no best score so far.");
}

ScoreTable loadScoreTable(const std::string& path) {
    ScoreTable table;
    std::error_code ec;
    // A link to a file not made yet is no rounds yet, like no file at all.
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return table;
    if (ec || !fs::is_regular_file(status)) {
        keepAside(path, "is not a readable file");
        return table;
    }
    std::ifstream in(path, std::ios::binary);
    // Ten rounds are short: anything much longer is not a score file.
    static char buffer[16384];
    in.read(buffer, sizeof buffer);
    if (!in.is_open() || in.bad()) {
        keepAside(path, "could not be read");
        return table;
    }
    const std::string text(buffer, (size_t)in.gcount());
    in.close();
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
    return writeFileSafely(path, formatScoreTable(table),
                           "The best score could not be saved to " + path + ".");
}

std::string scoreLockPath(const std::string& path) { return followLinks(path) + ".lock"; }

static bool sameRound(const ScoreEntry& a, const ScoreEntry& b) {
    return a.score == b.score && a.name == b.name && a.date == b.date &&
           a.difficulty == b.difficulty && a.seconds == b.seconds;
}

static int rankOf(const ScoreTable& table, const ScoreEntry& round) {
    for (size_t i = 0; i < table.entries.size(); ++i)
        if (sameRound(table.entries[i], round)) return (int)i;
    return -1;
}

// The file as another copy may have left it, `change` applied to it, and the
// whole written back, all under the lock.
static void changeUnderLock(ScoreTable& table, std::vector<ScoreEntry>& unsaved,
                            const std::string& path,
                            const std::function<void(ScoreTable& file)>& change) {
    FileLock lock;
    const bool locked = takeFileLock(lock, scoreLockPath(path));
    std::error_code ec;
    const bool wasThere = fs::exists(fs::status(path, ec));
    ScoreTable file = loadScoreTable(path);
    if (wasThere && file.entries.empty() && !fs::exists(fs::status(path, ec))) {
        // Kept aside as unreadable just now: what this copy knew is the best there is.
        file = table;
        unsaved.clear();
    }
    for (const ScoreEntry& e : unsaved) insertScore(file, e);
    change(file);
    if (saveScoreTable(file, path)) {
        unsaved.clear();
        if (!locked) logLine("Note: " + path + " was written without its lock " + scoreLockPath(path));
    }
    releaseFileLock(lock);
    table = file;
}

bool recordRoundScore(ScoreTable& table, std::vector<ScoreEntry>& unsaved, BestScore& best,
                      const ScoreEntry& round, const std::string& path, int* rank) {
    bool beats = false;
    int at = -1;
    changeUnderLock(table, unsaved, path, [&](ScoreTable& file) {
        // The best of the file too: another copy may have set a better one meanwhile.
        const BestScore before = bestOf(file);
        if (before.known && (!best.known || before.value > best.value)) best = before;
        beats = !best.known || round.score > best.value;
        at = insertScore(file, round);
        if (at >= 0) unsaved.push_back(round);
    });
    if (rank) *rank = at;
    if (beats) {
        best.known = true;
        best.value = round.score;
    }
    return beats;
}

int renameRound(ScoreTable& table, std::vector<ScoreEntry>& unsaved, const ScoreEntry& round,
                const std::string& name, const std::string& path) {
    ScoreEntry renamed = round;
    renamed.name = cleanScoreName(name);
    changeUnderLock(table, unsaved, path, [&](ScoreTable& file) {
        const int at = rankOf(file, round);
        if (at >= 0) file.entries[at].name = renamed.name;
        for (ScoreEntry& e : unsaved)
            if (sameRound(e, round)) {
                e.name = renamed.name;
                break;
            }
    });
    return rankOf(table, renamed);
}

std::string bestScoreText(const BestScore& best) {
    if (!best.known) return "";
    return trf("Best: %s", {toString(best.value)});
}
