// Animation sets read from a directory's animations.txt and its frame folders.
#pragma once

#include <deque>
#include <string>

class GBitmap;

class GAnimation {
public:
    std::string path;
    std::string name;
    std::deque<GBitmap*> frames;
    float position = 0;
    float speed = 0;
    bool bounce = false;
    bool loop = false;
    bool finished = false;
    int direction = 1;

    GAnimation(const std::string& path, const std::string& name, float speed, int loop,
               int bounce);
};

class GAnimationSet {
public:
    std::deque<GAnimation*> animations;
    GAnimation* current = nullptr;

    explicit GAnimationSet(const std::string& directory);
    ~GAnimationSet();
    GAnimationSet(const GAnimationSet&) = delete;
    GAnimationSet& operator=(const GAnimationSet&) = delete;
};

void advanceAnimation(GAnimationSet* set);
void playAnimation(GAnimationSet* set, const std::string& name);

// Clamps the current position into the frames and returns that frame;
// "Data/Missing.png" when there is no current animation or it has no frames.
GBitmap* currentFrame(GAnimationSet* set);

// One line of animations.txt: "name speed loop bounce " (a word counts only when a
// space follows it). False for comments, blank lines and lines of fewer than four words.
struct AnimationLine {
    std::string name;
    float speed = 0;
    int loop = 0;
    int bounce = 0;
};
bool readAnimationLine(const std::string& line, AnimationLine& out);
// Folder reads (an animations.txt or a frame listing) since start; a folder is
// read once and then served from memory.
extern long animationFolderReads;
