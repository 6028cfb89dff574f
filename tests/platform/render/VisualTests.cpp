// Draws small known scenes in a real window and checks pixels where the sky, a lit box, its shadow
// and overlay quads must be. Runs only with a display (Xvfb in CI); skipped otherwise, unless
// scripts/test said it provided one.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tests/support/DisplayRequirement.h"
#include "tests/support/TempDir.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace platform;

// The system's D-Bus library, which SDL's video start-up touches, keeps one buffer for the life of the
// process; leak checks under the sanitizers should report ours, not that.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

struct Picture {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    glm::vec3 At(glm::vec2 p) const {
        int x = std::clamp(int(p.x), 0, w - 1), y = std::clamp(int(p.y), 0, h - 1);
        const uint8_t* q = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return glm::vec3(q[0], q[1], q[2]);
    }
};

float Luma(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class Render_Visual : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        WindowDef def;
        def.width = 320;
        def.height = 240;
        def.vsync = false;
        def.resizable = false;
        def.highDpi = false;
        window_ = Window::Create(def).release();
        if (window_) renderer_ = Renderer::Create(*window_, 2).release();
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!renderer_) ORVANE_SKIP_WITHOUT_DISPLAY("no display: visual checks skipped");
        renderer_->SetQuality(2);
        renderer_->environment().fogDensity = 0;
        DirectionalLight sun;
        sun.direction = glm::normalize(glm::vec3(-1, -1, 0));  // from +X, shadows fall towards -X
        sun.shadowStrength = 1;
        renderer_->SetLight(sun);
        camera_.position = {0, 4, -9};
        camera_.rotation =
            glm::quatLookAtLH(glm::normalize(glm::vec3(0, 1, 0) - camera_.position), {0, 1, 0});
        camera_.fieldOfView = 50;
    }
    void SubmitYard() {
        static MeshHandle ground, box;
        if (!ground) {
            ground = renderer_->CreateMesh(MeshBuilder::Plane(40, 40, 1, glm::vec4(0.6f, 0.6f, 0.6f, 1)));
            box = renderer_->CreateMesh(MeshBuilder::Box({2, 2, 2}, 0, glm::vec4(0.8f, 0.8f, 0.8f, 1)));
        }
        renderer_->Submit(DrawItem{ground, Material{}, glm::mat4(1), 0});
        glm::mat4 at(1);
        at[3] = glm::vec4(0, 1, 0, 1);
        renderer_->Submit(DrawItem{box, Material{}, at, 0});
        renderer_->AddCamera(camera_);
    }
    Picture Draw() {
        renderer_->EndFrame();
        Picture p;
        p.rgba = renderer_->ReadPixels(p.w, p.h);
        window_->Swap();
        return p;
    }
    // Where a world point lands in the picture (origin top left).
    glm::vec2 PixelOf(glm::vec3 world, const Picture& p) const {
        glm::vec4 c = camera_.Projection(float(p.w) / float(p.h)) * camera_.View() * glm::vec4(world, 1);
        glm::vec2 ndc = glm::vec2(c) / c.w;
        return {(ndc.x * 0.5f + 0.5f) * float(p.w), (0.5f - ndc.y * 0.5f) * float(p.h)};
    }

    static Window* window_;
    static Renderer* renderer_;
    CameraView camera_;
};

Window* Render_Visual::window_ = nullptr;
Renderer* Render_Visual::renderer_ = nullptr;

}  // namespace

TEST_F(Render_Visual, SkyLitBoxAndShadowAreWhereExpected) {
    SubmitYard();
    Picture pic = Draw();
    ASSERT_EQ(pic.w, 320);
    ASSERT_EQ(pic.h, 240);

    // The top of the picture is sky: blue, and between the horizon and zenith colours.
    glm::vec3 sky = pic.At({160, 2});
    glm::vec3 horizon = glm::vec3(palette::SkyHorizon) * 255.0f, top = glm::vec3(palette::SkyTop) * 255.0f;
    EXPECT_GT(sky.b, sky.r + 40) << "sky " << sky.r << "," << sky.g << "," << sky.b;
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(sky[k], std::min(horizon[k], top[k]) - 12);
        EXPECT_LE(sky[k], std::max(horizon[k], top[k]) + 30);  // the sun's glow may warm it a little
    }

    const float litGround = Luma(pic.At(PixelOf({3.5f, 0, 0}, pic)));
    const float shadowGround = Luma(pic.At(PixelOf({-2.2f, 0, 0}, pic)));
    const float boxTop = Luma(pic.At(PixelOf({0, 2, 0}, pic)));
    const float boxFront = Luma(pic.At(PixelOf({0, 1, -1}, pic)));
    EXPECT_LT(shadowGround, litGround * 0.75f) << "no shadow beside the box";
    EXPECT_GT(shadowGround, 10.0f) << "shadows keep ambient light";
    EXPECT_GT(boxTop, boxFront * 1.2f) << "the sunlit top is not brighter than the side in shade";
    EXPECT_GT(litGround, shadowGround + 25);

    // The picture on disk is the back buffer, rows top to bottom.
    const testsupport::TempDir shots("orvane-render");
    const std::string path = (shots / "visual.png").string();
    renderer_->RequestScreenshot(path);
    SubmitYard();
    Picture again = Draw();
    int w = 0, h = 0, n = 0;
    uint8_t* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, again.w);
    EXPECT_EQ(h, again.h);
    for (glm::vec2 p : {glm::vec2(160, 2), PixelOf({0, 2, 0}, again), glm::vec2(10, 230)}) {
        const uint8_t* q = png + (size_t(p.y) * size_t(w) + size_t(p.x)) * 4;
        EXPECT_EQ(glm::vec3(q[0], q[1], q[2]), again.At(p));
    }
    stbi_image_free(png);
}

TEST_F(Render_Visual, LowestQualityDrawsWithoutShadows) {
    renderer_->SetQuality(0);
    SubmitYard();
    Picture pic = Draw();
    const float litGround = Luma(pic.At(PixelOf({3.5f, 0, 0}, pic)));
    const float besideBox = Luma(pic.At(PixelOf({-2.2f, 0, 0}, pic)));
    EXPECT_NEAR(besideBox, litGround, 8.0f);
    EXPECT_GT(Luma(pic.At({160, 2})), 60.0f);  // still a full frame, scaled up from fewer pixels
}

TEST_F(Render_Visual, OverlayDrawsOnTopClippedByScissor) {
    SubmitYard();
    OverlayBatch& o = renderer_->overlay();
    o.PushScissor({0, 0, 50, 240});
    o.DrawQuad({20, 100, 60, 40}, {1, 0, 0, 1});  // half inside the clip
    o.PopScissor();
    const uint8_t glyph[4] = {0, 255, 255, 0};  // a 2x2 A8 texture: coverage on the diagonal
    TextureHandle t = renderer_->CreateTexture(2, 2, TextureFormat::A8, glyph, false);
    ASSERT_TRUE(t);
    o.DrawQuad({200, 20, 40, 40}, {0, 0, 1, 1}, t, {0, 1, 0, 1});
    Picture pic = Draw();
    EXPECT_EQ(pic.At({30, 120}), glm::vec3(255, 0, 0));
    EXPECT_NE(pic.At({70, 120}), glm::vec3(255, 0, 0)) << "the scissor did not clip";
    EXPECT_EQ(pic.At({230, 30}), glm::vec3(0, 255, 0));  // covered texel: tinted green
    EXPECT_NE(pic.At({210, 30}), glm::vec3(0, 255, 0));  // empty texel: the scene shows through
    renderer_->DestroyTexture(t);
}
