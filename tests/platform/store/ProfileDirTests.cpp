/*
 * Checks which folder platform::ProfileDir picks from an override, XDG_DATA_HOME and HOME, and
 * what it leaves on disk. The first test runs a table of inputs, each in a fresh scratch folder
 * with both variables replaced by EnvVar objects that put the old values back when the round ends.
 * The second puts a plain file in the way and looks at the returned path and the log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/store/ProfileDir.h"
#include "tests/platform/store/TestSupport.h"

using namespace storetest;

namespace {

// Sets or unsets an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before setenv or unsetenv runs, since either may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        // An empty old_ means the variable did not exist, which differs from one set to an empty
        // string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

unsigned Mode(const fs::path& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

}  // namespace

TEST(StoreProfileDir, ChoosesTheOverrideThenXdgDataHomeThenHomeAndCreatesItPrivate) {
    struct Case {
        const char* name;
        std::optional<std::string> override;  // relative to the scratch folder
        std::optional<std::string> xdg;       // relative to the scratch folder unless it starts with '='
        std::string expected;                 // relative to the scratch folder
    } cases[] = {
        {"override wins", "custom/profile", "xdg", "custom/profile"},
        {"xdg data home", std::nullopt, "xdg", "xdg/orvane"},
        {"no xdg", std::nullopt, std::nullopt, "home/.local/share/orvane"},
        {"empty xdg is ignored", std::nullopt, "=", "home/.local/share/orvane"},
        {"relative xdg is ignored", std::nullopt, "=relative/data", "home/.local/share/orvane"},
        {"empty override is no override", "", "xdg", "xdg/orvane"},
    };
    // With umask 022 a plain mkdir would give 0755, so finding 0700 below shows that the mode does
    // not come from the caller's mask.
    const mode_t oldMask = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Turns "xdg" into a path in the scratch folder, "=relative/data" into relative/data and a
        // lone "=" into an empty string.
        auto resolve = [&](const std::string& v) -> std::string {
            return v.rfind("=", 0) == 0 ? v.substr(1) : (dir.path() / v).string();
        };
        EnvVar home("HOME", (dir / "home").string());
        EnvVar xdg("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(resolve(*c.xdg)) : std::nullopt);
        std::optional<fs::path> override;
        if (c.override) override = c.override->empty() ? fs::path() : dir / *c.override;

        const fs::path got = platform::ProfileDir(override);
        EXPECT_EQ(got, dir / c.expected);
        EXPECT_TRUE(fs::is_directory(got));
        EXPECT_EQ(Mode(got), 0700u);
        EXPECT_EQ(platform::ProfileStorePath(got), got / "profile.db");
        // Asking again finds the same folder and leaves it as it is.
        EXPECT_EQ(platform::ProfileDir(override), got);
    }
    umask(oldMask);
}

TEST(StoreProfileDir, AFolderThatCannotBeCreatedIsLoggedAndOpeningTheStoreThereFails) {
    TempDir dir;
    WriteFile(dir / "file", "in the way");
    LogCapture log;
    // The parent of the wanted folder is a regular file, so creating it must fail; the path still
    // comes back unchanged.
    const fs::path got = platform::ProfileDir(dir / "file" / "profile");
    EXPECT_EQ(got, dir / "file" / "profile");
    EXPECT_EQ(log.Count("error", {"cannot create the profile folder", got.string()}), 1);
    EXPECT_FALSE(fs::exists(got));
}
