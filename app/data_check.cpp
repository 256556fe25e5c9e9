/*
 * Checks a game data folder without opening a window and reports each fault found. The run first
 * starts the Allegro decoders, then walks the data manifest, mapping its paths into the chosen
 * folder and test-loading the entries by kind. Findings gather in one shared report, which is
 * printed at the end and decides the exit code. The decoders must be started before the walk,
 * since the checks load files through them.
 */
#include "app/data_check.h"

#include "anim/animation.h"
#include "core/regular_file.h"
#include "resources/listfiles.h"
#include "resources/ogg_pages.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

// The sound libraries print their search for a device on standard error; the check
// wants none (the decoder only needs the add-on's set-up, which a failed search keeps).
static void installAudioQuietly() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    al_install_audio();
    // A failed dup leaves saved negative; the redirection above was then skipped too, so there is
    // nothing to put back.
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
}

// On false, why holds the reason and the check must not go on. The audio add-on goes in before the
// codec add-on, which registers its loaders with it. Its own result is ignored, so a machine
// without a sound device can still be checked.
bool prepareDataCheck(std::string& why) {
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        why = "Allegro could not start";
        return false;
    }
    if (!al_init_image_addon() || !al_init_font_addon() || !al_init_ttf_addon()) {
        why = "the picture and font decoders could not start";
        return false;
    }
    installAudioQuietly();
    if (!al_init_acodec_addon()) {
        why = "the sound decoders could not start";
        return false;
    }
    // No display exists here, so pictures are decoded into ordinary memory instead of video
    // textures.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    return true;
}

namespace {

// Carries the folder and the growing report through the checks of one run. A method that finds a
// fault records it and returns, so one bad file does not stop the rest.
struct Checker {
    std::string folder;
    DataCheckReport report;

    // "Data/Graphics/Box.png" as it lies in the folder checked.
    std::string place(const std::string& gamePath) const {
        // Swaps everything before the first slash for the folder: with folder "/tmp/d" the example
        // becomes "/tmp/d/Graphics/Box.png". The manifest path must contain a slash, or substr
        // throws.
        return folder + gamePath.substr(gamePath.find('/'));
    }

    void problem(const std::string& path, int line, const std::string& what) {
        report.problems.push_back({path, line, what});
    }

    // Counts the file; false (with its problem) when it is not there, cannot be read,
    // or is no regular file: a FIFO or a device in its place is never opened, since
    // reading one may wait for ever or never end.
    bool present(const std::string& path) {
        // Counted before opening, so missing files are part of the total too.
        ++report.filesChecked;
        const RegularFile f = openRegularFile(path, O_RDONLY);
        if (f.fd < 0) {
            const std::string why = refusalText(f);
            problem(path, 0, f.missing || f.notRegular ? why : "cannot be read: " + why);
            return false;
        }
        // Only the test needed this descriptor; the loaders open the file again by its path.
        close(f.fd);
        return true;
    }

    // The picture's size, or false with its problem.
    bool picture(const std::string& path, int& w, int& h) {
        // On failure w and h keep the caller's values.
        if (!present(path)) return false;
        ALLEGRO_BITMAP* b = al_load_bitmap(path.c_str());
        if (!b) {
            problem(path, 0, "not a picture that loads (PNG expected)");
            return false;
        }
        w = al_get_bitmap_width(b);
        h = al_get_bitmap_height(b);
        al_destroy_bitmap(b);
        return true;
    }

    void sound(const std::string& path) {
        if (!present(path)) return;
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        // The raw pages are examined before decoding, so damage is named precisely and one file
        // does not give two problems.
        const std::string damage = oggDamage(bytes);
        if (!damage.empty()) {
            problem(path, 0, damage);
            return;
        }
        ALLEGRO_SAMPLE* s = al_load_sample(path.c_str());
        if (!s)
            problem(path, 0, "does not decode (Ogg Vorbis expected)");
        else if (al_get_sample_length(s) == 0)
            problem(path, 0, "decodes to no sound at all");
        if (s) al_destroy_sample(s);
    }

    void font(const std::string& path) {
        if (!present(path)) return;
        ALLEGRO_FONT* f = al_load_font(path.c_str(), 24, 0);
        if (!f) {
            problem(path, 0, "not a font that loads (TrueType or OpenType expected)");
            return;
        }
        // A font can load and still lack the needed glyphs; zero width for this text reveals it.
        if (al_get_text_width(f, "Score 0123456789") <= 0)
            problem(path, 0, "draws no digits or letters");
        al_destroy_font(f);
    }

    void frames(const std::string& frameDir) {
        std::vector<std::string> names;
        if (!tryListFiles(frameDir, names)) {
            problem(frameDir, 0, "frame folder cannot be opened");
            return;
        }
        if (names.empty()) {
            problem(frameDir, 0, "frame folder has no pictures");
            return;
        }
        // Sorted into playing order, so the size the others are compared with comes from the
        // earliest frame that loads.
        sortFrameNames(names);
        int firstW = -1, firstH = -1;
        for (const std::string& name : names) {
            const std::string path = frameDir + "/" + name;
            int w = 0, h = 0;
            // picture() has already recorded the fault, and a frame that fails never sets the
            // reference size.
            if (!picture(path, w, h)) continue;
            // -1 means no frame has loaded yet. With frames of 64x64, 64x64 and 64x60, only the
            // third is reported, as "64x60 where the first frame is 64x64".
            if (firstW < 0) {
                firstW = w;
                firstH = h;
            } else if (w != firstW || h != firstH) {
                // A sprite keeps the size of the frame it started with.
                problem(path, 0, std::to_string(w) + "x" + std::to_string(h) +
                                     " where the first frame is " + std::to_string(firstW) +
                                     "x" + std::to_string(firstH));
            }
        }
    }

    void animationSet(const DataFile& entry) {
        const std::string dir = place(entry.path);
        const std::string file = dir + "/animations.txt";
        if (present(file)) describedAnimations(entry, dir, file);
        // Every frame folder beside the file, named by a readable line or not: a
        // faulty line hides no fault of the frames.
        std::vector<std::string> folders;
        if (!tryListFolders(dir, folders)) return;
        // Gives the report the same order on each run, whatever order the file system lists.
        std::sort(folders.begin(), folders.end());
        for (const std::string& name : folders) frames(dir + "/" + name);
    }

    // Joins two kinds of fault: those the reader found line by line, and names the game plays that
    // no line describes.
    void describedAnimations(const DataFile& entry, const std::string& dir,
                             const std::string& file) {
        const AnimationDescription d = readAnimationDescription(dir);
        if (!d.failure.empty()) {
            problem(file, 0, "cannot be read");
            return;
        }
        for (const DataProblem& p : d.problems) report.problems.push_back(p);
        // A faulty line that still yields an animation counts as described, so its name is not
        // reported as absent as well.
        std::set<std::string> described;
        for (const AnimationLine& l : d.animations) described.insert(l.name);
        for (const std::string& name : entry.plays)
            if (!described.count(name))
                problem(file, 0, "no animation \"" + name + "\", which the game plays");
    }

    void check(const DataFile& entry) {
        const std::string path = place(entry.path);
        // Needed only to call picture(); a single picture has no size to be compared with.
        int w, h;
        switch (entry.kind) {
            case DATA_PICTURE: picture(path, w, h); break;
            case DATA_ANIMATIONS: animationSet(entry); break;
            case DATA_SOUND:
            case DATA_TUNE: sound(path); break;
            case DATA_FONT: font(path); break;
        }
    }
};

}  // namespace

DataCheckReport checkDataFolder(const std::string& folder) {
    Checker c;
    // Trailing slashes go, so "/tmp/d//" reports paths as "/tmp/d/..."; a lone "/" is kept.
    c.folder = folder;
    while (c.folder.size() > 1 && c.folder.back() == '/') c.folder.pop_back();
    for (const DataFile& entry : dataManifest()) c.check(entry);
    return c.report;
}

std::string problemLine(const DataProblem& p) {
    if (p.line > 0) return p.path + ":" + std::to_string(p.line) + ": " + p.what;
    return p.path + ": " + p.what;
}

// Returns 0 when no problem was found, 1 when there are some, and 2 when the check could not be
// made. Problems go to standard output, the reasons for a 2 to standard error.
int runDataCheck(const std::string& folder) {
    std::string why;
    if (!prepareDataCheck(why)) {
        std::cerr << "vornheld: the data cannot be checked: " << why << "\n";
        return 2;
    }
    // Tested first, so a mistyped folder gives one message instead of a problem for each manifest
    // entry.
    if (!isDirectory(folder)) {
        std::cerr << "vornheld: no data folder '" << folder << "'\n";
        return 2;
    }
    const DataCheckReport r = checkDataFolder(folder);
    for (const DataProblem& p : r.problems) std::cout << problemLine(p) << "\n";
    std::cout << r.filesChecked << " files checked, " << r.problems.size() << " problems\n";
    std::cout.flush();
    return r.problems.empty() ? 0 : 1;
}
