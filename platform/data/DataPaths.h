#pragma once
// Where the game's data folder is, and safe names inside it. Scene and template names come from a
// fixed table or from data, never from outside text, and are checked before a path is built.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DataPaths {
public:
    // The data folder: set by the program (--data), else $ORVANE_DATA, else the source tree's data/.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    // Letters, digits, '_', '-' and '/' between such parts; no "..", no leading '/'.
    static bool IsSafeName(std::string_view name);
    // data/<folder>/<name>.json, or nothing when the name is unsafe.
    static std::optional<std::filesystem::path> File(std::string_view folder, std::string_view name);
    // The picture <name>.png: data/textures/ first (hand-made pictures), then the pictures the build
    // generates (tools/icongen). Nothing when the name is unsafe or neither folder holds it.
    static std::optional<std::filesystem::path> Picture(std::string_view name);
    // Where the build writes its generated pictures: $ORVANE_TEXTURES, else the build tree's
    // data/textures.
    static const std::filesystem::path& GeneratedPictures();
    static std::string Relative(const std::filesystem::path& path);  // for messages
};

}  // namespace platform
