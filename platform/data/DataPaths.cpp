/*
 * Finds the data root, checks names and turns them into paths. Both path builders pass each name
 * through the same check before they append the extension. The root and the generated picture
 * folder are each worked out on first use, from an environment variable or a built-in default, and
 * only the root can be replaced afterwards.
 */
#include "platform/data/DataPaths.h"

#include <cstdlib>

#ifndef ORVANE_DEFAULT_TEXTURES_DIR
#define ORVANE_DEFAULT_TEXTURES_DIR "data/textures"
#endif

namespace platform {

namespace {
// The initialiser runs once, on the first call, so a later change of ORVANE_DATA has no effect. An
// empty variable counts as unset.
std::filesystem::path& RootStorage() {
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("ORVANE_DATA"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(ORVANE_DEFAULT_DATA_DIR);
    }();
    return root;
}
}  // namespace

const std::filesystem::path& DataPaths::Root() { return RootStorage(); }
void DataPaths::SetRoot(std::filesystem::path root) { RootStorage() = std::move(root); }

bool DataPaths::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
    size_t partStart = 0;
    // Runs one step past the end so that the last part is checked too: "a/.." fails at i == 4 with
    // the part "..".
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            std::string_view part = name.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") return false;
            partStart = i + 1;
            continue;
        }
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataPaths::File(std::string_view folder, std::string_view name) {
    if (!IsSafeName(name) || !IsSafeName(folder)) return std::nullopt;
    return Root() / std::string(folder) / (std::string(name) + ".json");
}

std::optional<std::filesystem::path> DataPaths::Picture(std::string_view name) {
    if (!IsSafeName(name)) return std::nullopt;
    const std::string file = std::string(name) + ".png";
    for (const auto& folder : {Root() / "textures", GeneratedPictures()}) {
        // With an error_code a missing folder gives false instead of an exception, and the next
        // folder is tried.
        std::error_code ec;
        auto path = folder / file;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

const std::filesystem::path& DataPaths::GeneratedPictures() {
    static const std::filesystem::path folder = [] {
        if (const char* env = std::getenv("ORVANE_TEXTURES"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(ORVANE_DEFAULT_TEXTURES_DIR);
    }();
    return folder;
}

std::string DataPaths::Relative(const std::filesystem::path& path) {
    std::error_code ec;
    auto rel = std::filesystem::relative(path, Root(), ec);
    // A path outside the root is returned as it came. One inside gets the literal prefix "data/",
    // whatever the root folder is called.
    if (ec || rel.empty() || rel.native().starts_with("..")) return path.string();
    return "data/" + rel.generic_string();
}

}  // namespace platform
