/*
 * Carries the program from construction through Init and the frame loop to an orderly end. It
 * starts with a headless backend, which Init replaces when a window can be opened. Each pass of
 * the loop pumps events, advances the world, draws if there is a window, and then checks whether
 * to stop. Quit requests from signals and from code meet in the same global flag, which the loop
 * reads between frames.
 */
#include "platform/app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>

#include <spdlog/spdlog.h>

#include "platform/app/EngineSystems.h"
#include "platform/app/SdlUIInput.h"
#include "platform/app/WindowBackend.h"
#include "platform/data/DataPaths.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/store/ProfileDir.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/UIRenderAdapter.h"
#include "platform/ui/UISystem.h"

namespace platform {

namespace {
App* gApp = nullptr;
// Global because a signal handler receives no App pointer, and atomic because it may interrupt the
// program at any point; the handler does no more than set the flag.
std::atomic<bool> gQuit{false};
std::atomic<int> gQuitCode{0};

extern "C" void OnQuitSignal(int) { gQuit.store(true); }
}  // namespace

App::App(AppConfig config) : config_(std::move(config)), world_(config_.seed) {
    gApp = this;
    // A request left from an earlier App in the same process would otherwise end this one's run
    // before its first frame.
    gQuit = false;
    backend_ = std::make_unique<HeadlessBackend>(config_.frameTime);
    uiInput_ = std::make_unique<SdlUIInput>();
}

App::~App() {
    // Runs while the scene is still loaded, so shutdown hooks can reach its objects; it does
    // nothing if Shutdown was already called.
    Shutdown();
    world_.UnloadScene();  // objects go while the systems they talk to are still there
    if (gApp == this) gApp = nullptr;
}

App* App::Current() { return gApp; }

bool App::Init() {
    if (config_.dataDir) DataPaths::SetRoot(*config_.dataDir);
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    profileDir_ =
        ProfileDir(config_.profile ? std::optional<std::filesystem::path>(*config_.profile) : std::nullopt);
    // Store::Open has said what it did with a file it could not use (moved aside, or left alone
    // for a newer game); a missing store is reported by StoreSystem, which stands in for it.
    auto opened = Store::Open(ProfileStorePath(profileDir_));
    world_.AddSystem<StoreSystem>(std::move(opened.store));
    scenes_ = &world_.AddSystem<SceneManager>();
    // A failure here ends Init before a window is opened.
    if (!scenes_->LoadBuildList()) return false;

    WindowBackend* window = nullptr;
    if (!config_.headless) {
        auto wb = WindowBackend::Create(config_);
        if (wb) {
            // This pointer stays valid after the move below, because backend_ then owns the same
            // object.
            window = wb.get();
            backend_ = std::move(wb);
        } else if (!config_.screenshot.empty()) {
            spdlog::error("no window could be opened: running headless, so no screenshot can be taken");
        } else {
            spdlog::warn("no window could be opened: running headless");
        }
    }
    // Without a window the frames have a fixed length, and a run replays a seed only if a scene
    // load takes the same frames every time.
    scenes_->SetWaitForParse(!window);
    AddEngineSystems(*this, window);
    return true;
}

void App::SetRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
void App::SetUIAdapter(std::unique_ptr<UIRenderAdapter> adapter) { uiAdapter_ = std::move(adapter); }

// Needs Init to have added the StoreSystem, whose pointer is used unchecked.
Store& App::store() { return world_.GetSystem<StoreSystem>()->store(); }

// Run calls this only when a renderer is set, so renderer_ is not tested here.
void App::TakeScreenshotOnKey() {
    auto* input = world_.GetSystem<InputSystem>();
    if (!input || !input->input().GetKeyDown("F12")) return;
    std::error_code ec;
    auto folder = profileDir_ / "screenshots";
    std::filesystem::create_directories(folder, ec);
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char name[64];
    std::strftime(name, sizeof name, "orvane-%Y%m%d-%H%M%S.png", &utc);
    renderer_->RequestScreenshot((folder / name).string());
}

void App::RequestQuit(int exitCode) {
    // The code is stored before the flag, so a loop that sees the flag also sees its code.
    gQuitCode = exitCode;
    gQuit = true;
}

bool App::quitRequested() const { return gQuit.load(); }

int App::Run(const std::function<bool()>& stop) {
    while (!gQuit.load()) {
        // A false return ends the run without a quit request, so the exit code stays whatever
        // gQuitCode holds.
        if (!backend_->PumpEvents()) break;
        // The size is passed on before the world's frame, so the UI works with the current size
        // after a resize.
        if (auto* window = dynamic_cast<WindowBackend*>(backend_.get()))
            if (auto* ui = world_.GetSystem<UISystem>()) ui->SetScreenSize(window->window().drawableSize());
        world_.Frame(backend_->FrameSeconds());
        // frames_ has not counted this frame yet: with a limit of 3, `last` becomes true when
        // frames_ is 2. A limit of 0 means none.
        const bool last = config_.frames > 0 && frames_ + 1 >= config_.frames;
        if (renderer_) TakeScreenshotOnKey();
        if (backend_->HasWindow()) {
            world_.Render();
            if (last) TakeRequestedScreenshot();
            backend_->Present();
        }
        ++frames_;
        // Tested before `stop`, which is therefore not called on the frame that reaches the limit.
        if (last) {
            frameLimitReached_ = true;
            break;
        }
        if (stop && stop()) {
            // The run ends on this frame: --screenshot's picture is of it, drawn once more.
            if (backend_->HasWindow() && !config_.screenshot.empty()) {
                world_.Render();
                TakeRequestedScreenshot();
                backend_->Present();
            }
            break;
        }
    }
    exitCode_ = gQuitCode.load();
    // A run ended by a quit request or by PumpEvents takes no picture, so it is reported here too.
    // The failure code replaces only a zero exit code.
    if (!config_.screenshot.empty() && !screenshotWritten_) {
        spdlog::error("screenshot: no picture was written to '{}'", config_.screenshot);
        if (exitCode_ == 0) exitCode_ = kExitScreenshotFailed;
    }
    return exitCode_;
}

void App::TakeRequestedScreenshot() {
    if (renderer_ && !config_.screenshot.empty())
        screenshotWritten_ = renderer_->Screenshot(config_.screenshot);
}

void App::Shutdown() {
    if (shutDown_) return;
    // Set before the hooks run, so a hook that calls Shutdown again returns at once.
    shutDown_ = true;
    for (auto& hook : shutdownHooks_) hook();
    // Committing after the hooks includes what they wrote to the store. The system is absent if
    // Init never ran.
    if (auto* s = world_.GetSystem<StoreSystem>()) s->store().CommitFrame();
}

}  // namespace platform
