#pragma once
// What the visual tests share: an X server of their own when the environment has none, a picture
// read back from a PNG the game wrote, and the real game in a window with its frames, screenshots and
// widget rectangles. Include it after stb_image.h.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "game/GameTypes.h"
#include "platform/app/App.h"
#include "platform/app/EngineSystems.h"
#include "platform/app/WindowBackend.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/DisplayRequirement.h"

namespace visual {

namespace fs = std::filesystem;

// An X server for the test run when the environment has none; stopped when the program ends.
class Display {
public:
    static bool Ensure() {
        static Display d;
        return d.ok_;
    }

private:
    Display() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            ok_ = true;
            return;
        }
        if (!fs::exists("/usr/bin/Xvfb")) return;
        // Xvfb picks a free display number itself and writes it to the pipe: test programs that
        // start at the same time never race for one.
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_t pid = fork();
        if (pid == 0) {
            // The server dies with this program, and holds none of its output: a test program that
            // crashes must not leave a server behind that keeps the test runner waiting on the pipe.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (int null = open("/dev/null", O_RDWR); null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
                if (null > STDERR_FILENO) close(null);
            }
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return;
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) {
            pid_ = pid;
            setenv("DISPLAY", (":" + number).c_str(), 1);
            ok_ = true;
        } else {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    ~Display() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid_ = -1;
    bool ok_ = false;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    bool Load(const std::string& path) {
        int n = 0;
        unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!p) return false;
        rgba.assign(p, p + static_cast<size_t>(w) * h * 4);
        stbi_image_free(p);
        return true;
    }
    glm::ivec3 At(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Distinct colours over a coarse grid: a blank or single-colour frame has one or two.
    size_t Variety() const {
        std::vector<int> seen;
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 7) {
                glm::ivec3 c = At(x, y) / 8;
                int key = (c.r << 10) | (c.g << 5) | c.b;
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        return seen.size();
    }
};

inline int Difference(glm::ivec3 a, glm::ivec3 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class GameWindow {
public:
    GameWindow(int width, int height, const fs::path& profile) {
        RegisterGameTypes(platform::TypeRegistry::Get());
        platform::AppConfig config;
        config.width = width;
        config.height = height;
        config.profile = profile.string();
        config.logLevel = "warn";
        app_ = std::make_unique<platform::App>(config);
        ok_ = app_->Init() && !app_->headless() && app_->renderer();
    }
    ~GameWindow() {
        if (app_) app_->Shutdown();
    }
    bool ok() const { return ok_; }
    platform::App& app() { return *app_; }
    void Frames(int n) {
        int done = 0;
        app_->Run([&] { return ++done >= n; });
    }
    // Runs frames until `until` holds (at most `limit` frames).
    bool FramesUntil(const std::function<bool()>& until, int limit) {
        int done = 0;
        app_->Run([&] { return until() || ++done >= limit; });
        return until();
    }
    Picture Shoot(const std::string& name) {
        fs::create_directories(ORVANE_SHOTS_DIR);
        std::string path = std::string(ORVANE_SHOTS_DIR) + "/" + name + ".png";
        fs::remove(path);
        app_->renderer()->RequestScreenshot(path);
        // The picture is written when a frame is drawn; a busy machine may let a frame go by first.
        FramesUntil([&] { return fs::exists(path); }, 30);
        Picture p;
        EXPECT_TRUE(p.Load(path)) << path;
        return p;
    }
    // The screen rectangle of a widget found by its scene id.
    platform::UIRect ScreenRect(const std::string& id) {
        platform::GameObject* o = app_->world().FindById(id);
        if (!o) return {};
        auto* rt = o->GetComponent<platform::RectTransform>();
        if (!rt || !rt->canvas()) return {};
        return rt->canvas()->CanvasToScreen(rt->rect());
    }

private:
    std::unique_ptr<platform::App> app_;
    bool ok_ = false;
};

}  // namespace visual
