/*
 * Lists a directory through Allegro's file system entries. The file and folder listings share one
 * loop and differ only in the mode bit they pass. listFiles adds the error report, while
 * isDirectory looks at a single path without opening it.
 */
#include "resources/listfiles.h"

#include "core/log.h"

#include <allegro5/allegro.h>

// The entries of a directory whose mode has one of the given bits.
static bool tryListEntries(const std::string& directory, uint32_t modes,
                           std::vector<std::string>& names) {
    // Names are appended: what the vector already held stays, and a directory that cannot be
    // opened adds nothing.
    ALLEGRO_FS_ENTRY* dir = al_create_fs_entry(directory.c_str());
    if (!dir || !al_open_directory(dir)) {
        if (dir) al_destroy_fs_entry(dir);
        return false;
    }
    while (ALLEGRO_FS_ENTRY* entry = al_read_directory(dir)) {
        if (al_get_fs_entry_mode(entry) & modes) {
            // An entry's name includes its directory, so only the last component is taken. That
            // pointer belongs to path, so push_back must copy the text before path is destroyed.
            ALLEGRO_PATH* path = al_create_path(al_get_fs_entry_name(entry));
            names.push_back(al_get_path_filename(path));
            al_destroy_path(path);
        }
        al_destroy_fs_entry(entry);
    }
    al_close_directory(dir);
    al_destroy_fs_entry(dir);
    return true;
}

bool tryListFiles(const std::string& directory, std::vector<std::string>& names) {
    return tryListEntries(directory, ALLEGRO_FILEMODE_ISFILE, names);
}

bool tryListFolders(const std::string& directory, std::vector<std::string>& names) {
    return tryListEntries(directory, ALLEGRO_FILEMODE_ISDIR, names);
}

std::vector<std::string> listFiles(const std::string& directory) {
    std::vector<std::string> names;
    if (!tryListFiles(directory, names)) reportError("No such directory " + directory);
    return names;
}

bool isDirectory(const std::string& path) {
    ALLEGRO_FS_ENTRY* entry = al_create_fs_entry(path.c_str());
    if (!entry) return false;
    const bool folder =
        al_fs_entry_exists(entry) && (al_get_fs_entry_mode(entry) & ALLEGRO_FILEMODE_ISDIR);
    al_destroy_fs_entry(entry);
    return folder;
}
