#include "anim/animation.h"

#include "core/config.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "core/regular_file.h"
#include "core/text.h"
#include "resources/listfiles.h"
#include "resources/resource.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

static bool isDigit(char c) { return std::isdigit((unsigned char)c) != 0; }

// "Frame2.png" before "Frame10.png": runs of digits compare by value. Names that
// only differ in leading zeros fall back to plain byte order, so the order is total.
static bool naturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t si = i, sj = j;
            while (si < a.size() && a[si] == '0') ++si;
            while (sj < b.size() && b[sj] == '0') ++sj;
            size_t ei = si, ej = sj;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            if (ei - si != ej - sj) return ei - si < ej - sj;
            const int c = a.compare(si, ei - si, b, sj, ej - sj);
            if (c != 0) return c < 0;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return (unsigned char)a[i] < (unsigned char)b[j];
            ++i;
            ++j;
        }
    }
    if (i < a.size() || j < b.size()) return a.size() - i < b.size() - j;
    return a < b;
}

void sortFrameNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), naturalLess);
}

// Smoke puffs and jeeps come by the dozen: each folder's description and frame
// list are read once and shared (the files do not change while the game runs);
// every set still gets animations of its own to play. The frames point into the
// bitmap cache, so everything is dropped when that cache is freed.
static std::unordered_map<std::string, std::vector<GBitmap*>> frameLists;
static std::unordered_map<std::string, std::vector<AnimationLine>> descriptions;
long animationFolderReads = 0;

// "folder\nname" of each animation already said to be missing, so it is said once.
static std::set<std::string> reportedAbsent;

static void forgetFolders() {
    frameLists.clear();
    descriptions.clear();
    reportedAbsent.clear();
}

// Called before anything is kept here.
static void followTheCaches() {
    static bool following = false;
    if (following) return;
    onResourcesFreed(forgetFolders);
    following = true;
}

static void warnAbsentOnce(const std::string& directory, const std::string& name) {
    if (reportedAbsent.insert(directory + "\n" + name).second)
        logLine("Warning: " + directory + " has no animation \"" + name + "\"");
}

static const std::vector<GBitmap*>& framesOf(const std::string& path) {
    followTheCaches();
    auto it = frameLists.find(path);
    if (it != frameLists.end()) return it->second;
    ++animationFolderReads;
    // The file system lists in no useful order; frames play in name order.
    std::vector<std::string> files = listFiles(path);
    // The sprite shows the Missing picture; the log says why.
    if (files.empty()) logLine("Warning: " + path + " has no pictures");
    sortFrameNames(files);
    std::vector<GBitmap*> frames;
    for (const std::string& f : files) frames.push_back(getBitmap(path + "/" + f));
    return frameLists.emplace(path, std::move(frames)).first->second;
}

GAnimation::GAnimation(const std::string& p, const std::string& n, float s, int lp, int bn) {
    path = p;
    name = n;
    speed = s;
    loop = lp != 0;
    bounce = bn != 0;
    const std::vector<GBitmap*>& list = framesOf(path);
    frames.assign(list.begin(), list.end());
    position = 0;
    direction = 1;
    finished = false;
}

// What the number reader reads without surprise in a field: digits with at most one
// point, and perhaps a leading minus (no plus, no blanks). It takes anything (a comma,
// a letter) and makes something of it: "0,2" reads as 2.
static bool isDecimalOrNegative(const std::string& s) {
    size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

static bool isBlank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

bool readAnimationLine(const std::string& line, AnimationLine& out, std::string* problem) {
    if (problem) problem->clear();
    if (line.size() <= 1 || line[0] == '#') return false;
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (isBlank(text)) return false;
    // The format wants a space after every field, the last one too; a file saved by
    // an editor that trims trailing blanks would lose every animation. That is a
    // fault of the reader, not of the file: the space is taken as there.
    if (text.back() != ' ') text += ' ';
    const std::vector<std::string> words = splitWords(text);
    if (words.size() < 4) {
        if (problem) {
            *problem = std::to_string(words.size()) + (words.size() == 1 ? " field" : " fields") +
                       " where 4 are needed: name speed loop bounce";
            if (text.find('\t') != std::string::npos)
                *problem += " (a tab separates no fields: use spaces)";
        }
        return false;
    }
    out.name = words[0];
    out.speed = parseNumber(words[1]);
    out.loop = parseInt(words[2]);
    out.bounce = parseInt(words[3]);
    if (problem) {
        const char* const fieldNames[] = {"speed", "loop", "bounce"};
        for (int i = 0; i < 3; ++i) {
            if (isDecimalOrNegative(words[i + 1])) continue;
            if (!problem->empty()) *problem += "; ";
            *problem += std::string(fieldNames[i]) + " \"" + words[i + 1] + "\" is not a number";
            if (words[i + 1].find(',') != std::string::npos) *problem += " (decimals take a point)";
        }
    }
    return true;
}

AnimationDescription readAnimationDescription(const std::string& directory) {
    AnimationDescription d;
    const std::string file = directory + "/animations.txt";
    const RegularFile opened = openRegularFile(file, O_RDONLY);
    if (opened.missing || opened.notRegular) {
        d.failure = opened.missing ? "doesn't exist." : "is not a regular file.";
        return d;
    }
    FILE* in = opened.fd >= 0 ? fdopen(opened.fd, "r") : nullptr;
    if (!in) {
        if (opened.fd >= 0) close(opened.fd);
        d.failure = "couldn't be opened.";
        return d;
    }
    // Lines longer than the buffer are read as several lines.
    char buffer[512];
    int number = 1;
    bool described = false;
    while (std::fgets(buffer, sizeof buffer, in)) {
        const std::string line(buffer);
        const bool ended = !line.empty() && line.back() == '\n';
        if (!ended && line.size() == sizeof buffer - 1)
            d.problems.push_back({file, number, "longer than 511 characters: the rest is read "
                                                "as another line"});
        AnimationLine entry;
        std::string problem;
        if (readAnimationLine(line, entry, &problem)) {
            described = true;
            d.animations.push_back(entry);
            if (!isDirectory(directory + "/" + entry.name)) {
                if (!problem.empty()) problem += "; ";
                problem += "no frame folder \"" + entry.name + "\" beside this file";
            }
        }
        if (!problem.empty()) d.problems.push_back({file, number, problem});
        if (ended) ++number;
    }
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        d.failure = "couldn't be read.";
        return d;
    }
    // A file of faulty lines has said why already.
    if (!described && d.problems.empty()) d.problems.push_back({file, 0, "describes no animation"});
    return d;
}

std::vector<std::string> missingAnimations(const std::string& directory,
                                           const std::vector<AnimationLine>& lines) {
    std::vector<std::string> missing;
    const DataFile* entry = findDataFile(directory);
    if (!entry) return missing;
    for (const std::string& name : entry->plays) {
        bool found = false;
        for (const AnimationLine& l : lines) found = found || l.name == name;
        if (!found) missing.push_back(name);
    }
    return missing;
}

std::string describeProblem(const DataProblem& p) {
    if (p.line > 0) return p.path + " line " + std::to_string(p.line) + ": " + p.what;
    return p.path + ": " + p.what;
}

// Read once per folder, so each warning shows once.
static std::vector<AnimationLine> readDescription(const std::string& directory) {
    ++animationFolderReads;
    AnimationDescription d = readAnimationDescription(directory);
    if (!d.failure.empty()) reportError(directory + "/animations.txt " + d.failure);
    for (const DataProblem& p : d.problems) logLine("Warning: " + describeProblem(p));
    for (const std::string& name : missingAnimations(directory, d.animations))
        warnAbsentOnce(directory, name);
    return d.animations;
}

GAnimationSet::GAnimationSet(const std::string& dir) {
    directory = dir;
    followTheCaches();
    auto it = descriptions.find(directory);
    if (it == descriptions.end())
        it = descriptions.emplace(directory, readDescription(directory)).first;
    for (const AnimationLine& l : it->second)
        animations.push_back(
            new GAnimation(directory + "/" + l.name, l.name, l.speed, l.loop, l.bounce));
    current = animations.empty() ? nullptr : animations.front();
}

GAnimationSet::~GAnimationSet() {
    for (GAnimation* a : animations) delete a;
}

void advanceAnimation(GAnimationSet* set, double step) {
    if (!set || !set->current) return;
    GAnimation* a = set->current;
    const float last = (float)a->frames.size() - 1;
    a->finished = a->direction == 0;  // reports the stop one advance late
    a->position += step * (a->direction * a->speed);
    if (a->position > last) {
        if (a->bounce) {
            a->direction = -a->direction;
            a->position = last;
        } else if (a->loop) {
            a->position = 0;  // the overshoot is dropped
        } else {
            a->direction = 0;
            a->position = last;
        }
    }
    if (a->position < 0 && a->bounce) {
        a->position = 0;
        a->direction = a->loop ? -a->direction : 0;
    }
}

void playAnimation(GAnimationSet* set, const std::string& name) {
    set->current = nullptr;
    // With two of the same name the last one listed wins.
    for (GAnimation* a : set->animations) {
        if (a != set->current && a->name == name) {
            set->current = a;
            a->position = 0;
            a->direction = 1;
            a->finished = false;
        }
    }
    if (!set->current && !set->directory.empty()) {
        followTheCaches();
        warnAbsentOnce(set->directory, name);
    }
}

GBitmap* currentFrame(GAnimationSet* set) {
    if (!set || !set->current || set->current->frames.empty()) return getBitmap("Data/Missing.png");
    GAnimation* a = set->current;
    const size_t count = a->frames.size();
    a->position = clampValue(a->position, 0, (float)count - 1);
    size_t index = a->position >= 0 ? (size_t)a->position : 0;  // NaN shows the first frame
    if (index >= count) index = count - 1;
    return a->frames[index];
}
