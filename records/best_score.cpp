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
#include <map>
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

// What reading the file found. A file met with trouble is kept aside where it can
// be; one that may hold rounds this copy could not read, or that the player made
// read-only, stays where it is and is never written over.
struct ScoreFileRead {
    ScoreTable table;
    std::string trouble;  // for the log; empty when read, or when there is no file
    bool damaged = false;  // read, and no table: not merely unreadable
    std::string aside;     // where it went; empty with trouble: left in place
};

static void keepAside(const std::string& path, ScoreFileRead& read) {
    // The file a link leads to goes aside, the link stays: the next table goes where it points.
    const std::string file = followLinks(path);
    const std::string aside = asideName(file);
    if (std::rename(file.c_str(), aside.c_str()) == 0) {
        read.trouble += ", kept as " + aside;
        read.aside = aside;
    } else {
        read.trouble += " and could not be renamed";
    }
}

static ScoreFileRead readScoreFile(const std::string& path) {
    ScoreFileRead read;
    std::error_code ec;
    // A link to a file not made yet is no rounds yet, like no file at all.
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return read;
    if (ec || !fs::is_regular_file(status)) {
        read.trouble = "is not a readable file";
        keepAside(path, read);
        return read;
    }
    std::ifstream in(path, std::ios::binary);
    // Ten rounds are short: anything much longer is not a score file.
    static char buffer[16384];
    in.read(buffer, sizeof buffer);
    if (!in.is_open() || in.bad()) {
        read.trouble = "could not be read, left as it is";
        return read;
    }
    const std::string text(buffer, (size_t)in.gcount());
    in.close();
    if (text.size() == sizeof buffer || !parseScoreTable(text, &read.table)) {
        read.table = ScoreTable();
        read.damaged = true;
        read.trouble = "holds no score";
        // The owner's write bit is the player's wish, as for every file written.
        if ((fs::status(path, ec).permissions() & fs::perms::owner_write) == fs::perms::none)
            read.trouble += " and is read-only, left as it is";
        else
            keepAside(path, read);
    }
    return read;
}

// A file left in place is warned about once while it stays so, not at every write.
static std::map<std::string, std::string> leftInPlace;  // path: its trouble

static bool firstTimeLeft(const std::string& path, const ScoreFileRead& read) {
    if (read.trouble.empty() || !read.aside.empty()) {
        leftInPlace.erase(path);
        return true;
    }
    const auto [at, added] = leftInPlace.emplace(path, read.trouble);
    if (added || at->second != read.trouble) {
        at->second = read.trouble;
        return true;
    }
    return false;
}

// In the log only: a message box would stop the game over a score file.
static void warn(const std::string& text) { logLine("Warning: " + text); }

ScoreTable loadScoreTable(const std::string& path) {
    ScoreFileRead read = readScoreFile(path);
    if (!read.trouble.empty() && firstTimeLeft(path, read))
        warn(path + " " + read.trouble + "; no best score so far.");
    return read.table;
}

BestScore bestOf(const ScoreTable& table, int32_t level) {
    BestScore best;
    for (const ScoreEntry& e : table.entries)
        if (e.level == level) {
            best.known = true;
            best.value = e.score;
            break;
        }
    return best;
}

BestScore loadBestScore(const std::string& path, int32_t level) { return bestOf(loadScoreTable(path), level); }

bool saveScoreTable(const ScoreTable& table, const std::string& path) {
    return writeFileSafely(path, formatScoreTable(table),
                           "The best score could not be saved to " + path + ".");
}

std::string scoreLockPath(const std::string& path) { return followLinks(path) + ".lock"; }

static bool sameRound(const ScoreEntry& a, const ScoreEntry& b) {
    return a.score == b.score && a.name == b.name && a.date == b.date &&
           a.difficulty == b.difficulty && a.seconds == b.seconds && a.level == b.level &&
           a.speedPercent == b.speedPercent;
}

static int rankOf(const ScoreTable& table, const ScoreEntry& round) {
    for (size_t i = 0; i < table.entries.size(); ++i)
        if (sameRound(table.entries[i], round)) return (int)i;
    return -1;
}

static std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

// The file as another copy may have left it, `change` applied to it, and the
// whole written back, all under the lock; nothing in between waits for the player.
static void changeUnderLock(ScoreTable& table, std::vector<ScoreEntry>& unsaved,
                            const std::string& path,
                            std::string* notice,
                            const std::function<void(ScoreTable& file)>& change) {
    FileLock lock;
    const bool locked = takeFileLock(lock, scoreLockPath(path));
    const ScoreFileRead read = readScoreFile(path);
    ScoreTable file = read.table;
    const bool troubled = !read.trouble.empty();
    const bool leftThere = troubled && read.aside.empty();
    if (troubled) {
        // Kept aside, or left unread: what this copy knew is the best there is.
        file = table;
        if (!leftThere) unsaved.clear();
    } else {
        for (const ScoreEntry& e : unsaved) insertScore(file, e);
    }
    change(file);
    bool written = false;
    if (!leftThere && saveScoreTable(file, path)) {
        written = true;
        unsaved.clear();
        if (!locked) logLine("Note: " + path + " was written without its lock " + scoreLockPath(path));
    }
    releaseFileLock(lock);
    table = file;

    std::string told;
    if (read.damaged && !leftThere)
        told = written ? trf("Damaged %s kept as %s; rounds written back",
                             {fileName(path), fileName(read.aside)})
                       : trf("Damaged %s kept as %s; rounds not saved",
                             {fileName(path), fileName(read.aside)});
    else if (read.damaged)
        told = trf("Damaged %s left as it is; rounds kept in memory only", {fileName(path)});
    if (notice) *notice = told;
    if (!troubled || !firstTimeLeft(path, read)) return;
    if (leftThere)
        warn(path + " " + read.trouble + "; this run's rounds kept in memory.");
    else
        warn(path + " " + read.trouble + (written ? "; this run's rounds written back."
                                                  : "; this run's rounds could not be written back."));
}

bool recordRoundScore(ScoreTable& table, std::vector<ScoreEntry>& unsaved, BestScore& best,
                      const ScoreEntry& round, const std::string& path, int* rank,
                      std::string* notice) {
    bool beats = false;
    int at = -1;
    changeUnderLock(table, unsaved, path, notice, [&](ScoreTable& file) {
        // The best of the file too: another copy may have set a better one meanwhile.
        const BestScore before = bestOf(file, round.level);
        if (before.known && (!best.known || before.value > best.value)) best = before;
        beats = !best.known || round.score > best.value;
        at = insertScore(file, round);
        // Kept past the ten as its level's best, it is still a round to write.
        if (rankOf(file, round) >= 0) unsaved.push_back(round);
    });
    if (rank) *rank = at;
    if (beats) {
        best.known = true;
        best.value = round.score;
    }
    return beats;
}

int renameRound(ScoreTable& table, std::vector<ScoreEntry>& unsaved, const ScoreEntry& round,
                const std::string& name, const std::string& path, std::string* notice) {
    ScoreEntry renamed = round;
    renamed.name = cleanScoreName(name);
    changeUnderLock(table, unsaved, path, notice, [&](ScoreTable& file) {
        const int at = rankOf(file, round);
        if (at >= 0) file.entries[at].name = renamed.name;
        for (ScoreEntry& e : unsaved)
            if (sameRound(e, round)) {
                e.name = renamed.name;
                break;
            }
    });
    const int at = rankOf(table, renamed);
    return at < SCORE_TABLE_SIZE ? at : -1;  // past the ten it is only its level's best
}

std::string bestScoreText(const BestScore& best) {
    if (!best.known) return "";
    return trf("Best: %s", {toString(best.value)});
}
