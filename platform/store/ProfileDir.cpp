/*
 * Picks the folder for the player's profile and creates it if needed. An explicit override wins,
 * then an absolute XDG_DATA_HOME, then the home folder, and last a folder under the working
 * directory.
 */
#include "platform/store/ProfileDir.h"

#include <pwd.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace fs = std::filesystem;

namespace {

// An unset or empty HOME falls back to the user's passwd entry; an empty result means neither gave
// a folder.
std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// Creates each missing folder of `dir` with mode 0700 (folders that exist are left as they are).
bool CreatePrivate(const fs::path& dir, std::string& err) {
    fs::path partial;
    for (const fs::path& part : dir) {
        partial /= part;
        // EEXIST is normal for the upper folders, but a plain file gives it too, which is why the
        // whole path is checked after the loop.
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        err = partial.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        err = dir.string() + " exists and is not a folder";
        return false;
    }
    return true;
}

}  // namespace

fs::path ProfileDir(std::optional<fs::path> override) {
    fs::path dir;
    if (override && !override->empty()) {
        dir = *override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        // The XDG rules say a relative value is to be ignored.
        dir = fs::path(xdg) / "orvane";
    } else {
        std::string home = HomeDir();
        if (home.empty()) {
            spdlog::error("profile: neither XDG_DATA_HOME nor HOME is set; using ./orvane-profile");
            dir = "orvane-profile";
        } else {
            dir = fs::path(home) / ".local" / "share" / "orvane";
        }
    }
    std::string err;
    // A failure is only logged and the path is returned all the same, so callers cannot rely on
    // the folder existing.
    if (!CreatePrivate(dir, err))
        spdlog::error("profile: cannot create the profile folder {}: {}", dir.string(), err);
    return dir;
}

fs::path ProfileStorePath(const fs::path& profileDir) { return profileDir / "profile.db"; }

}  // namespace platform
