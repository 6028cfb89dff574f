#pragma once
// The running program: one world with its engine systems (store, scenes, and whatever the program
// adds: physics, navigation, animation, input, audio, renderer), a backend that supplies frames,
// and an orderly shutdown (window close, SIGINT/SIGTERM or a quit request) that runs the shutdown
// hooks and commits the store before anything is torn down.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/CommandLine.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"

namespace platform {

class Renderer;
class SdlUIInput;
class Store;
class UIRenderAdapter;

class App {
public:
    explicit App(AppConfig config);
    ~App();
    static App* Current();

    // Opens the profile store, reads the build list, opens the window (unless headless; without a
    // display the game runs headless and says so) and adds every engine system.
    bool Init();
    void SetBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }
    Backend& backend() { return *backend_; }

    World& world() { return world_; }
    SceneManager& scenes() { return *scenes_; }
    Store& store();
    const std::filesystem::path& profileDir() const { return profileDir_; }
    Renderer* renderer() const { return renderer_.get(); }
    void SetRenderer(std::unique_ptr<Renderer> renderer);
    SdlUIInput* uiInput() const { return uiInput_.get(); }
    UIRenderAdapter* uiAdapter() const { return uiAdapter_.get(); }
    void SetUIAdapter(std::unique_ptr<UIRenderAdapter> adapter);
    bool headless() const { return !backend_->HasWindow(); }
    const AppConfig& config() const { return config_; }

    // Runs frames until a quit request, the frame limit, or `stop` returning true after a frame.
    // Returns the quit request's exit code, or kExitScreenshotFailed when --screenshot was
    // given and no picture could be written (no window, or the file could not be written).
    int Run(const std::function<bool()>& stop = {});
    void RequestQuit(int exitCode = 0);
    bool quitRequested() const;
    int64_t framesRun() const { return frames_; }
    bool frameLimitReached() const { return frameLimitReached_; }  // --frames ended the run

    // Run once at shutdown, in the order added, before the store is closed.
    void AddShutdownHook(std::function<void()> hook) { shutdownHooks_.push_back(std::move(hook)); }
    void Shutdown();

private:
    void TakeScreenshotOnKey();      // F12: a PNG into <profile>/screenshots
    void TakeRequestedScreenshot();  // --screenshot, of the frame just drawn (before it is shown)

    AppConfig config_;
    std::filesystem::path profileDir_;
    // Torn down in reverse: the world first, then the renderer its render system points at, then
    // the window whose GL context the renderer needs.
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UIRenderAdapter> uiAdapter_;
    std::unique_ptr<SdlUIInput> uiInput_;
    World world_;
    SceneManager* scenes_ = nullptr;
    std::vector<std::function<void()>> shutdownHooks_;
    int64_t frames_ = 0;
    int exitCode_ = 0;
    bool frameLimitReached_ = false;
    bool screenshotWritten_ = false;  // the --screenshot picture of the last frame
    bool shutDown_ = false;
};

}  // namespace platform
