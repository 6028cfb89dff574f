/*
 * Swaps the running scene for another from the build list, at once or in the background. LoadScene
 * parses and builds within one call. LoadSceneAsync hands the parse to a worker thread and returns
 * an operation to poll; OnEndFrame then watches the worker's flag and builds on its own thread.
 * Both ways end in Activate. A non-null op_ marks the one background load that may run at a time.
 */
#include "platform/data/SceneManager.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "platform/core/World.h"
#include "platform/data/DataPaths.h"
#include "platform/data/JsonFields.h"

namespace platform {

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
    // wait() is undefined on an empty future, which parse_ is before the first load and after
    // get().
    if (parse_.valid()) parse_.wait();
}

SceneManager* SceneManager::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<SceneManager>() : nullptr;
}

bool SceneManager::LoadBuildList() {
    DataErrors errors;
    nlohmann::json j;
    std::string path = (DataPaths::Root() / "scenes" / "index.json").string();
    if (!ReadJsonFile(path, j, errors)) {
        for (auto& e : errors) spdlog::error("{}", e.ToString());
        return false;
    }
    buildList_.clear();
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        spdlog::error("{}: expected {{\"scenes\": [names...]}}", DataPaths::Relative(path));
        return false;
    }
    for (auto& s : j["scenes"]) {
        if (!s.is_string() || !DataPaths::IsSafeName(s.get<std::string>())) {
            spdlog::error("{}: scene names must be plain names, got {}", DataPaths::Relative(path),
                          JsonPreview(s));
            return false;
        }
        buildList_.push_back(s.get<std::string>());
    }
    return true;
}

// Compares exactly; if a name is listed twice, the first position wins.
int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameAt(int index) const {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) return {};
    return buildList_[static_cast<size_t>(index)];
}

bool SceneManager::Activate(const std::string& name, const SceneDocument& doc, DataErrors& errors) {
    World& w = world();
    // The new scene is built beside the old one but not woken; only once it built without errors
    // does the old scene go, so a scene that fails to build leaves the running one as it was.
    w.BeginLoadBatch();
    auto roots = SceneLoader::Instantiate(w, doc, errors);
    // Success is judged by the list being empty, so callers must hand in one without older
    // entries.
    if (!errors.empty()) {
        w.EndLoadBatch();
        for (auto& e : errors) spdlog::error("{}", e.ToString());
        spdlog::error("scene \"{}\" not loaded; \"{}\" stays", name, active_);
        return false;
    }
    // Old and new objects share the world here, so the new roots are passed along to tell them
    // apart.
    w.UnloadScene(roots);
    w.EndLoadBatch();
    // Set before the notifications, so a SceneLoaded handler that reads activeScene() gets the new
    // name.
    active_ = name;
    w.NotifySceneLoaded();
    spdlog::info("scene \"{}\" loaded ({} objects)", name, w.objectCount());
    SceneLoaded.Raise(active_);
    return true;
}

bool SceneManager::LoadScene(std::string_view name, DataErrors* errorsOut) {
    DataErrors local;
    DataErrors& errors = errorsOut ? *errorsOut : local;
    if (IndexOf(name) < 0) {
        errors.push_back(
            {"data/scenes/index.json", "", "no scene \"" + std::string(name) + "\" in the build list"});
        spdlog::error("{}", errors.back().ToString());
        return false;
    }
    SceneDocument doc;
    if (!SceneLoader::ParseScene(std::string(name), doc, errors)) {
        for (auto& e : errors) spdlog::error("{}", e.ToString());
        return false;
    }
    return Activate(std::string(name), doc, errors);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (op_) {
        spdlog::warn("scene \"{}\" not loaded: \"{}\" is still loading", name, op_->sceneName);
        return nullptr;
    }
    if (IndexOf(name) < 0) {
        spdlog::error("no scene \"{}\" in the build list", name);
        return nullptr;
    }
    op_ = std::make_shared<SceneLoadOperation>();
    op_->sceneName = std::string(name);
    op_->progress = 0.05f;
    parsed_ = std::make_shared<std::atomic<bool>>(false);
    auto flag = parsed_;
    // The worker can outlive the string behind the view, so it captures an owned copy.
    std::string sceneName(name);
    // The async policy matters: a deferred task would run only on wait() or get(), so the polled
    // flag would stay false.
    parse_ = std::async(std::launch::async, [sceneName, flag] {
        auto parsed = std::make_shared<Parsed>();
        parsed->ok = SceneLoader::ParseScene(sceneName, parsed->doc, parsed->errors);
        flag->store(true);
        return parsed;
    });
    return op_;
}

void SceneManager::OnEndFrame() {
    if (!op_) return;
    if (waitForParse_ && parse_.valid()) parse_.wait();
    if (!parsed_->load()) {
        // Creep towards 0.9 while the worker parses, so the bar moves.
        op_->progress = std::min(0.85f, op_->progress + 0.02f);
        return;
    }
    // Read again each frame, so the caller can release the load later. Until then the result stays
    // in the future, and even a failed parse is not reported.
    if (!op_->allowSceneActivation) {
        op_->progress = 0.9f;
        return;
    }
    auto parsed = parse_.get();
    auto op = op_;
    // Cleared before Activate, so a SceneLoaded handler can already start the next load; the local
    // op keeps this operation alive.
    op_.reset();
    if (!parsed->ok) {
        op->errors = parsed->errors;
        for (auto& e : op->errors) spdlog::error("{}", e.ToString());
        op->failed = true;
        op->isDone = true;
        return;
    }
    op->progress = 0.9f;
    bool ok = Activate(op->sceneName, parsed->doc, op->errors);
    op->failed = !ok;
    // Progress reaches 1 even when the build failed; only the failed flag tells the two apart.
    op->progress = 1;
    op->isDone = true;
}

}  // namespace platform
