// The data files the game uses, from resources/data_manifest.txt (compiled in by
// the build), and the record of what is wrong with one of them.
#pragma once

#include <string>
#include <vector>

enum DataKind { DATA_PICTURE, DATA_ANIMATIONS, DATA_SOUND, DATA_TUNE, DATA_FONT };

struct DataFile {
    DataKind kind = DATA_PICTURE;
    std::string path;                // as the game names it, under Data/
    std::vector<std::string> plays;  // an animation set: the names the game asks for
};

// A fault in the data: its file, the line in it (0: the file as a whole), and what.
struct DataProblem {
    std::string path;
    int line = 0;
    std::string what;
};

// The text of resources/data_manifest.txt.
extern const char* const DATA_MANIFEST_TEXT;

// Reads a manifest text, each "[a-b]" spelled out number by number. Lines that
// cannot be read are left out and described in `problems`.
std::vector<DataFile> parseDataManifest(const std::string& text,
                                        std::vector<std::string>* problems = nullptr);

// The game's own manifest, read once.
const std::vector<DataFile>& dataManifest();
// Its entry for a path exactly as the game names it; nullptr when it has none.
const DataFile* findDataFile(const std::string& path);
