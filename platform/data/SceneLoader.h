#pragma once
// Builds scene objects from JSON: scenes (data/scenes/<Name>.json) and templates
// (data/templates/<Name>.json, instantiated by name). Parsing (ParseScene) may run on any thread;
// building (Instantiate) runs on the game thread inside a load batch, so every field and reference is
// set before any component wakes. A file with errors is refused whole: nothing of it stays alive.
//
// Object entries: {"id", "name", "active", "tag", "layer", "position", "rotation" (Euler degrees),
// "scale", "template", "components": [{"type": "Name", ...fields}], "children": [...]}.
// References: "#id" (object or transform) or "#id/TypeName" (a component), resolved within the file
// (a template instance resolves its own ids first). "layer" is a number 0..31 or a name from
// data/physics.json (LayerNames::OfDataFolder, the names the physics module reads).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/data/DataError.h"

namespace platform {

struct SceneDocument {
    std::string name;
    std::string file;
    nlohmann::json root;
    // Templates the scene names, parsed with it so the game thread only builds.
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> templates;
    size_t objectCount = 0;  // entries to build, for progress
};

struct InstantiateOptions {
    bool awaken = true;  // false: build and check only (the data checker); the objects are destroyed
    // Called after each object entry is built with (built, total), for loading progress.
    std::function<void(size_t, size_t)> progress;
};

class SceneLoader {
public:
    // Reads and parses a scene and every template it names. False with errors when anything is bad.
    static bool ParseScene(const std::string& name, SceneDocument& doc, DataErrors& errors);
    static bool ParseFile(const std::filesystem::path& file, SceneDocument& doc, DataErrors& errors);
    // Builds the document's objects into the world. Returns the root objects built (empty on errors).
    static std::vector<GameObject*> Instantiate(World& world, const SceneDocument& doc, DataErrors& errors,
                                                const InstantiateOptions& options = {});
    // A document holding one instance of a template, for checking it like a scene.
    static bool ParseTemplate(const std::string& name, SceneDocument& doc, DataErrors& errors);
    // Builds one template by name ("Enemy" → data/templates/Enemy.json) under `parent`.
    static GameObject* InstantiateTemplate(World& world, const std::string& name, Transform* parent,
                                           DataErrors& errors);
    static void ClearTemplateCache();
};

}  // namespace platform
