// Opens a window, shows the yard and saves screenshots: the way to judge the game's look by eye.
//   renderdemo [--out FILE.png] [--quality 0..2] [--frames N] [--width W] [--height H]
#include <cstdlib>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <spdlog/spdlog.h>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tools/renderdemo/YardScene.h"

using namespace platform;

int main(int argc, char** argv) {
    std::string out = "yard.png";
    int quality = 2, frames = 30, width = 1280, height = 720;
    // Options are read as pairs of name and value, hence the step of two.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--out")
            out = v;
        else if (a == "--quality")
            quality = std::atoi(v.c_str());
        else if (a == "--frames")
            frames = std::atoi(v.c_str());
        else if (a == "--width")
            width = std::atoi(v.c_str());
        else if (a == "--height")
            height = std::atoi(v.c_str());
        else {
            spdlog::error("renderdemo: unknown option {}", a);
            return 2;
        }
    }
    WindowDef def;
    def.title = "Orvane render demo";
    def.width = width;
    def.height = height;
    def.vsync = false;
    // The order matters: the renderer is created on the window, and the yard uploads its meshes
    // through the renderer.
    auto window = Window::Create(def);
    if (!window) return 1;
    auto renderer = Renderer::Create(*window, quality);
    if (!renderer) return 1;
    DirectionalLight sun;
    sun.direction = glm::normalize(glm::vec3(-0.7f, -0.5f, 0.55f));
    renderer->SetLight(sun);
    renderdemo::YardScene yard(*renderer);

    CameraView camera;
    camera.position = {-13, 6.5f, -13};
    glm::vec3 target(2, 1.2f, 5);
    // The look direction is normalised because quatLookAtLH expects a unit vector; the camera
    // looks from its corner down towards the target.
    camera.rotation = glm::quatLookAtLH(glm::normalize(target - camera.position), glm::vec3(0, 1, 0));
    camera.fieldOfView = 55;
    for (int f = 0; f < frames && !window->closeRequested(); ++f) {
        window->PollEvents();
        // Time moves on by a thirtieth of a second per frame, however fast frames are drawn, so a
        // given frame number shows the same moment of the effects. With the default 30 frames the
        // picture is taken at 29 / 30, about 0.97 seconds.
        yard.Submit(*renderer, float(f) / 30.0f, 1.0f / 30.0f);
        renderer->AddCamera(camera);
        // Asked for before EndFrame, on the last frame of the count. Closing the window sooner
        // ends the loop without reaching this request.
        if (f == frames - 1) renderer->RequestScreenshot(out);
        renderer->EndFrame();
        window->Swap();
    }
    const RenderStats& s = renderer->stats();
    spdlog::info("renderdemo: {} draw calls, {} triangles, {} particles", s.drawCalls, s.triangles,
                 s.particles);
    return 0;
}
