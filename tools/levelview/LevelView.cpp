// levelview: opens a level made from the kit with the engine's systems, the way the game will, for
// looking at it and taking screenshots; also checks the data folder with the kit's types known. It
// knows the engine's and the kit's types only, so it builds a scene's level and leaves out what needs
// the game (characters, camera rigs).
//   levelview --scene Yard [--nav-debug] [--view X,Y,Z,LX,LY,LZ] [any orvane option: --headless,
//             --frames N, --screenshot FILE, --width W, --height H, --profile DIR, --check-data ...]
// --nav-debug starts with the navigation view on (F3 switches it); --view puts the camera at X,Y,Z
// looking at LX,LY,LZ (metres) once the scene has loaded; --replay-effects S plays every effect that
// plays on start (bursts, bullet holes) again every S seconds, for looking at them (scene Armoury).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DataChecker.h"
#include "platform/app/EngineSystems.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/level/NavDebugDraw.h"
#include "platform/nav/NavSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalEmitter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace {

std::optional<std::vector<float>> Numbers(const std::string& text, size_t count) {
    std::vector<float> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        try {
            size_t used = 0;
            out.push_back(std::stof(item, &used));
            if (used != item.size()) return std::nullopt;
        } catch (...) {
            return std::nullopt;
        }
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

// An entry the viewer can build: a kit piece, or an object whose components are all engine or kit
// types (the sun, the camera). Characters and rigs that other teams place in a level need the game's
// types; the viewer leaves them out so it shows the level on its own.
bool Buildable(const nlohmann::json& entry) {
    if (entry.contains("template")) {
        if (!entry["template"].is_string()) return false;
        const std::string name = entry["template"].get<std::string>();
        return name.rfind("kit/", 0) == 0 || name.rfind("guns/", 0) == 0 || name.rfind("effects/", 0) == 0;
    }
    if (entry.contains("components") && entry["components"].is_array())
        for (const auto& c : entry["components"])
            if (!c.contains("type") || !c["type"].is_string() ||
                !platform::TypeRegistry::Get().Find(c["type"].get<std::string>()))
                return false;
    if (entry.contains("children") && entry["children"].is_array())
        for (const auto& child : entry["children"])
            if (!Buildable(child)) return false;
    return true;
}

// Plays the scene's start-up effects again and again, so a still picture catches them mid-burst.
class EffectReplay : public platform::System {
public:
    explicit EffectReplay(float period) : period_(period) {}
    void OnLateFrame(float) override {
        elapsed_ += world().time().deltaTime;
        if (elapsed_ < period_) return;
        elapsed_ = 0;
        for (platform::ParticleSystem* p : world().Enabled<platform::ParticleSystem>())
            if (p->playOnStart) p->Play();
        for (platform::DecalEmitter* d : world().Enabled<platform::DecalEmitter>()) d->Emit();
    }

private:
    float period_;
    float elapsed_ = 0;
};

bool LoadLevel(platform::World& world, const std::string& scene) {
    platform::SceneDocument doc;
    platform::DataErrors errors;
    if (platform::SceneLoader::ParseScene(scene, doc, errors) && doc.root.contains("objects") &&
        doc.root["objects"].is_array()) {
        auto& objects = doc.root["objects"];
        const size_t before = objects.size();
        objects.erase(
            std::remove_if(objects.begin(), objects.end(), [](const auto& o) { return !Buildable(o); }),
            objects.end());
        if (objects.size() != before)
            spdlog::info("levelview: {} of {} entries need the game's types and are left out",
                         before - objects.size(), before);
        platform::SceneLoader::Instantiate(world, doc, errors);
    }
    for (const platform::DataError& e : errors) spdlog::error("{}", e.ToString());
    if (!errors.empty()) return false;
    world.NotifySceneLoaded();
    spdlog::info("levelview: scene \"{}\" loaded ({} objects)", scene, world.objectCount());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool navDebug = false;
    float replayEffects = 0;
    std::optional<std::vector<float>> view;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--nav-debug") {
            navDebug = true;
        } else if (a == "--replay-effects" && i + 1 < argc) {
            const auto period = Numbers(argv[++i], 1);
            if (!period || !((*period)[0] > 0)) {
                std::fprintf(stderr, "--replay-effects wants a number of seconds above 0\n");
                return 2;
            }
            replayEffects = (*period)[0];
        } else if (a == "--view" && i + 1 < argc) {
            view = Numbers(argv[++i], 6);
            if (!view) {
                std::fprintf(stderr, "--view wants six numbers: X,Y,Z,LX,LY,LZ\n");
                return 2;
            }
        } else {
            rest.push_back(argv[i]);
        }
    }
    platform::AppConfig config;
    config.scene = "Yard";
    if (int code = platform::ParseCommandLine(static_cast<int>(rest.size()), rest.data(), config); code >= 0)
        return code;
    if (!platform::SetupLogging(config.logLevel)) return 2;
    platform::RegisterEngineTypes(platform::TypeRegistry::Get());
    if (config.checkData) {
        platform::RegisterEngineDataChecks();
        return platform::DataChecker::Run();
    }
    platform::App app(config);
    if (!app.Init()) return 1;
    app.world().GetSystem<platform::NavDebugDraw>()->SetVisible(navDebug);
    if (replayEffects > 0) app.world().AddSystem<EffectReplay>(replayEffects);
    if (!LoadLevel(app.world(), config.scene)) return 1;
    if (view) {
        if (platform::Camera* camera = platform::Camera::Main(app.world())) {
            const glm::vec3 eye((*view)[0], (*view)[1], (*view)[2]);
            const glm::vec3 at((*view)[3], (*view)[4], (*view)[5]);
            camera->transform().SetPosition(eye);
            camera->transform().LookAt(at);
        }
    }
    if (auto* nav = app.world().GetSystem<platform::NavSystem>()) {
        const auto& report = nav->lastBuild();
        spdlog::info("levelview: {} nav mesh: {} ({:.1f} ms, {} polygons)", config.scene,
                     report.ok ? (report.fromCache ? "from cache" : "built") : report.error.c_str(),
                     report.milliseconds, nav->mesh().polygonCount());
    }
    const auto started = std::chrono::steady_clock::now();
    const int code = app.Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (const platform::Renderer* renderer = app.renderer()) {
        const platform::RenderStats& s = renderer->stats();
        spdlog::info("levelview: {} frames at {:.1f} per second; last frame {} draw calls, {} triangles",
                     app.framesRun(), seconds > 0 ? static_cast<double>(app.framesRun()) / seconds : 0.0,
                     s.drawCalls, s.triangles);
    }
    app.Shutdown();
    return code;
}
