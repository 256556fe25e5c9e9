// A fresh folder under the system temp folder for one test, removed with all it
// holds afterwards. It can reach the game's Data through a link and be the
// working folder meanwhile; the old working folder comes back whatever happens.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct TempFolder {
    enum Use { PLAIN = 0, LINK_DATA = 1, ENTER = 2 };

    std::filesystem::path path;
    std::filesystem::path home;  // the working folder before
    bool entered = false;

    explicit TempFolder(int use = PLAIN) {
        namespace fs = std::filesystem;
        std::error_code ec;
        home = fs::current_path(ec);
        std::string tmpl = (fs::temp_directory_path(ec) / "vornheld_XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            ADD_FAILURE() << "cannot make " << tmpl;
            return;
        }
        path = tmpl;
        if (use & LINK_DATA) {
            fs::create_directory_symlink(home / "Data", path / "Data", ec);
            EXPECT_FALSE(ec) << "cannot link Data: " << ec.message();
        }
        if (use & ENTER) {
            fs::current_path(path, ec);
            EXPECT_FALSE(ec) << "cannot enter " << path << ": " << ec.message();
            entered = !ec;
        }
    }

    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (entered) {
            fs::current_path(home, ec);
            if (ec) ADD_FAILURE() << "cannot return to " << home << ": " << ec.message();
        }
        // A link is removed, never followed: the game's Data stays.
        if (!path.empty() && fs::remove_all(path, ec) == static_cast<std::uintmax_t>(-1))
            ADD_FAILURE() << "cannot remove " << path << ": " << ec.message();
    }

    std::string at(const std::string& name) const { return (path / name).string(); }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};
