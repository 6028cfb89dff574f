/*
 * Follows UI output to the point where a renderer would take it. The first test sends a small
 * widget tree through UIRenderAdapter into an OverlayBatch, while FakeGpu counts the texture
 * uploads and releases the adapter asks for. The second reads the UI system's draw list directly
 * and checks the order of world text, canvas and immediate labels. Quad counts are exact, so a
 * change in how a widget splits into quads changes the expected numbers.
 */
#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/render/OverlayBatch.h"
#include "platform/ui/Labels.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderAdapter.h"
#include "platform/ui/UITextures.h"
#include "platform/ui/WorldText.h"

using namespace platform;
using namespace uitest;

namespace {
struct FakeGpu {
    int uploads = 0, releases = 0;
    uint32_t next = 100;
    std::vector<uint32_t> replaced;
    UIRenderAdapter::Uploader Upload() {
        // The lambda captures this, so the FakeGpu must outlive the adapter holding it. Ids start
        // at 100, so a handle given out here is never zero and a non-zero previous means a
        // replacement.
        return [this](const UITexture&, TextureHandle previous) {
            ++uploads;
            if (previous) replaced.push_back(previous.id);
            return TextureHandle{next++};
        };
    }
    UIRenderAdapter::Releaser Release() {
        return [this](TextureHandle) { ++releases; };
    }
};
}  // namespace

TEST(UI_RenderAdapter, ForwardsQuadsAndClipsAndUploadsEachTextureOnce) {
    UIWorld u;
    GameObject& view = u.Rect("view", {100, 100, 400, 300});
    view.AddComponent<Image>().cornerRadius = 10;  // 7 quads, 4 from the disc
    view.AddComponent<RectMask2D>();
    auto& t = u.Rect(view, "label", {0, 0, 400, 60}).AddComponent<Text>();
    t.SetText("Ready");  // 5 glyphs from one atlas
    OverlayBatch overlay;
    FakeGpu gpu;
    {
        UIRenderAdapter adapter(overlay, gpu.Upload(), gpu.Release());
        u.ui.SetRenderTarget(&adapter);
        u.ui.OnRender();
        // Seven image quads and five glyphs make 12 quads, at six vertices each.
        EXPECT_EQ(overlay.vertices().size(), 12u * 6u);
        EXPECT_EQ(gpu.uploads, 2);  // the disc and the atlas
        EXPECT_EQ(overlay.scissorDepth(), 0);
        bool clippedGlyphs = false;
        for (auto& c : overlay.commands())
            if (c.clipped) {
                clippedGlyphs = true;
                // The view's top edge is at 100 + 300 = 400 with y up, so the scissor starts at
                // 320 with y down.
                EXPECT_EQ(c.scissor, (Rect{100, 720 - 400, 400, 300}));
            }
        EXPECT_TRUE(clippedGlyphs);
        overlay.Clear();
        u.ui.OnRender();
        EXPECT_EQ(gpu.uploads, 2);  // cached
        // Changed pixels upload again, replacing the old copy.
        UITextures::GetMutable(UITextures::Disc())->version++;
        overlay.Clear();
        u.ui.OnRender();
        EXPECT_EQ(gpu.uploads, 3);
        EXPECT_EQ(gpu.replaced.size(), 1u);
        // The UI system must drop its pointer before the adapter goes out of scope.
        u.ui.SetRenderTarget(nullptr);
    }
    // Three uploads but two releases: the replaced disc copy is not released separately.
    EXPECT_EQ(gpu.releases, 2);
}

TEST(UI_Labels, ImmediateLabelsDrawOnTopForOneFrameAndWorldTextFollowsItsPoint) {
    UIWorld u;
    u.Rect("panel", {0, 0, 1280, 720}).AddComponent<Image>();
    GameObject& marker = u.world.Create("marker");
    marker.transform().SetPosition({3, 0, 10});
    marker.AddComponent<Text>().SetText("12 m");
    marker.AddComponent<WorldText>().size = {100, 40};
    bool behind = false;
    u.ui.SetWorldProjection([&](const glm::vec3& p, glm::vec2& s) {
        // The marker's x of 3 lands at 640 + 3 * 10 = 670, the centre of the 100-wide text box
        // checked below.
        s = {640 + p.x * 10, 360};
        return !behind;
    });
    u.Frame();
    LabelStyle plain;
    plain.outline = false;
    // Drawn after Frame, because a new frame clears the labels.
    Labels::Draw({10, 10, 300, 40}, "fps 60", plain);
    const auto& cmds = u.ui.BuildDrawList().commands();
    ASSERT_EQ(cmds.size(), 3u + 1u + 5u);  // world text, the canvas panel, the label (spaces draw nothing)
    for (size_t i = 0; i < 3; ++i) {       // the world text comes first, under the canvas
        EXPECT_GT(cmds[i].rect.x, 670 - 50 - 1);
        EXPECT_LT(cmds[i].rect.xMax(), 670 + 50 + 1);
    }
    EXPECT_EQ(cmds[3].texture, 0u);
    for (size_t i = 4; i < cmds.size(); ++i) EXPECT_LT(cmds[i].rect.y, 60);  // the label, last
    behind = true;
    u.Frame();  // a new frame forgets the label
    // Only the panel's quad is left, since the projection now also rejects the marker.
    EXPECT_EQ(u.ui.BuildDrawList().quadCount(), 1u);
}
