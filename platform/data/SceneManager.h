#pragma once
// Scenes by name, from the fixed build list in data/scenes/index.json. Loading replaces every object
// that is not kept; the file is read and parsed on a worker thread while frames go on, and the objects
// are built on the game thread at the end of a frame. Progress runs 0 → 0.9 while parsing, holds at
// exactly 0.9 while activation is held back, and reaches 1 when the new scene is built.
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/System.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"

namespace platform {

struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0;  // 0..1
    bool isDone = false;
    bool failed = false;
    bool allowSceneActivation = true;  // false holds the load at 0.9
    DataErrors errors;
};

class SceneManager final : public System {
public:
    SceneManager();
    ~SceneManager() override;
    static SceneManager* Current();  // the manager of the current world, if any

    // The build list. False (logged) when data/scenes/index.json is missing or bad.
    bool LoadBuildList();
    const std::vector<std::string>& buildList() const { return buildList_; }
    int IndexOf(std::string_view name) const;  // -1 when not in the list
    std::string NameAt(int index) const;       // "" when out of range

    // Starts a background load; null when the name is not in the build list or a load is running.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Loads at once (between frames): unloads, parses and builds. False on errors (the old scene is
    // kept when the new one cannot be parsed).
    bool LoadScene(std::string_view name, DataErrors* errors = nullptr);
    const std::string& activeScene() const { return active_; }
    bool loading() const { return op_ != nullptr; }

    // A background load waits for its parse at the end of the frame it started in, so it always
    // takes the same number of frames, however fast the machine is: headless runs replay a seed
    // exactly, also across missions. Off by default (a window keeps its frames going).
    void SetWaitForParse(bool wait) { waitForParse_ = wait; }
    bool waitForParse() const { return waitForParse_; }

    // Raised after a scene's objects were built and awoken, with its name.
    Event<const std::string&> SceneLoaded;

    void OnEndFrame() override;

private:
    bool Activate(const std::string& name, const SceneDocument& doc, DataErrors& errors);

    std::vector<std::string> buildList_;
    std::string active_;
    std::shared_ptr<SceneLoadOperation> op_;
    bool waitForParse_ = false;
    struct Parsed {
        SceneDocument doc;
        DataErrors errors;
        bool ok = false;
    };
    std::future<std::shared_ptr<Parsed>> parse_;
    std::shared_ptr<std::atomic<bool>> parsed_;
};

}  // namespace platform
