#pragma once
// `orvane --check-data`: validates every file under data/. Scenes and templates are built (without
// waking anything) so types, ranges and references are checked; other JSON files go to the checker
// registered for their folder or name (animation controllers, input bindings, the catalogue ...), or
// are at least parsed. Prints each problem with its file and JSON pointer. A scene may also get checks
// of what it builds as a whole (its mission points against its navigation mesh, say).
#include <filesystem>
#include <functional>
#include <string>

#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"

namespace platform {

class DataChecker {
public:
    using Check = std::function<void(const std::filesystem::path& file, DataErrors& errors)>;
    // `prefix` is a path relative to data/ ("anim/", "input.json").
    static void Register(std::string prefix, Check check);
    // Runs on every scene under data/ whose path starts with `prefix` ("scenes/Gameplay.json") once it
    // has been built without problems; the check builds what it needs from the parsed document.
    using SceneCheck = std::function<void(const SceneDocument& doc, DataErrors& errors)>;
    static void RegisterSceneCheck(std::string prefix, SceneCheck check);
    // Checks everything; returns the problems found.
    static DataErrors CheckAll(size_t* filesChecked = nullptr);
    // Prints the problems and a summary; returns the process exit code (0 when clean).
    static int Run();
};

}  // namespace platform
