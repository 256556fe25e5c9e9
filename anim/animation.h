// Animation sets read from a directory's animations.txt and its frame folders.
#pragma once

#include "resources/data_manifest.h"

#include <deque>
#include <string>
#include <vector>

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
    std::string directory;  // where the set was read from, for the warnings

    explicit GAnimationSet(const std::string& directory);
    ~GAnimationSet();
    GAnimationSet(const GAnimationSet&) = delete;
    GAnimationSet& operator=(const GAnimationSet&) = delete;
};

void advanceAnimation(GAnimationSet* set, double step);
void playAnimation(GAnimationSet* set, const std::string& name);

// Clamps the current position into the frames and returns that frame;
// "Data/Missing.png" when there is no current animation or it has no frames.
GBitmap* currentFrame(GAnimationSet* set);

// One line of animations.txt: "name speed loop bounce ", fields separated by spaces.
// False for comments, blank lines and lines of fewer than four fields. `problem`
// (when given) says what is wrong with a line of too few fields, or with a number
// field that is no plain decimal number; such a line still gives its animation,
// with the values the number reader makes of its fields.
struct AnimationLine {
    std::string name;
    float speed = 0;
    int loop = 0;
    int bounce = 0;
};
bool readAnimationLine(const std::string& line, AnimationLine& out,
                       std::string* problem = nullptr);

// A whole animations.txt: its animations in file order and every line that is
// wrong, by line number; lines naming no frame folder beside the file among them.
struct AnimationDescription {
    std::vector<AnimationLine> animations;
    std::vector<DataProblem> problems;
    // Empty when the file was read, else the end of the message: "doesn't exist."
    std::string failure;
};
AnimationDescription readAnimationDescription(const std::string& directory);

// The animations the game plays from this folder by name (the data manifest's
// list) that the given lines do not describe.
std::vector<std::string> missingAnimations(const std::string& directory,
                                           const std::vector<AnimationLine>& lines);

// Frame file names in playing order: "Frame2.png" before "Frame10.png".
void sortFrameNames(std::vector<std::string>& names);

// "path line N: what", or "path: what" for a problem of the file as a whole.
std::string describeProblem(const DataProblem& p);
// Folder reads (an animations.txt or a frame listing) since start; a folder is
// read once and then served from memory.
extern long animationFolderReads;
