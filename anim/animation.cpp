#include "anim/animation.h"

#include "core/config.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "core/text.h"
#include "core/timestep.h"
#include "resources/listfiles.h"
#include "resources/resource.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>
#include <vector>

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

// Smoke puffs and jeeps come by the dozen: each folder's description and frame
// list are read once and shared (the files do not change while the game runs);
// every set still gets animations of its own to play. The frames point into the
// bitmap cache, so everything is dropped when that cache is freed.
static std::unordered_map<std::string, std::vector<GBitmap*>> frameLists;
static std::unordered_map<std::string, std::vector<AnimationLine>> descriptions;
static unsigned long cachedGeneration = 0;
long animationFolderReads = 0;

static void dropStaleCaches() {
    if (cachedGeneration == resourceGeneration) return;
    frameLists.clear();
    descriptions.clear();
    cachedGeneration = resourceGeneration;
}

static const std::vector<GBitmap*>& framesOf(const std::string& path) {
    dropStaleCaches();
    auto it = frameLists.find(path);
    if (it != frameLists.end()) return it->second;
    ++animationFolderReads;
    // The file system lists in no useful order; frames play in name order.
    std::vector<std::string> files = listFiles(path);
    std::sort(files.begin(), files.end(), naturalLess);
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

bool readAnimationLine(const std::string& line, AnimationLine& out) {
    const std::vector<std::string> words = splitWords(line);
    if (words.size() < 4) return false;
    out.name = words[0];
    out.speed = parseNumber(words[1]);
    out.loop = parseInt(words[2]);
    out.bounce = parseInt(words[3]);
    return true;
}

static std::vector<AnimationLine> readDescription(const std::string& directory) {
    ++animationFolderReads;
    const std::string file = directory + "/animations.txt";
    if (!fileExists(file)) reportError(file + " doesn't exist.");
    FILE* in = std::fopen(file.c_str(), "r");
    if (!in) reportError(file + " couldn't be opened.");
    std::vector<AnimationLine> lines;
    // Lines longer than the buffer are read as several lines.
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        AnimationLine entry;
        if (readAnimationLine(line, entry)) lines.push_back(entry);
    }
    const bool failed = std::ferror(in) != 0;  // a directory of that name, say
    std::fclose(in);
    if (failed) reportError(file + " couldn't be read.");
    return lines;
}

GAnimationSet::GAnimationSet(const std::string& directory) {
    dropStaleCaches();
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

void advanceAnimation(GAnimationSet* set) {
    if (!set || !set->current) return;
    GAnimation* a = set->current;
    const float last = (float)a->frames.size() - 1;
    a->finished = a->direction == 0;  // reports the stop one advance late
    a->position += timeStep * (a->direction * a->speed);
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
