#pragma once
// Hands the UI's draw list to the renderer's 2D overlay batch: quads become DrawQuad calls, clips
// become scissors, and UI textures (font atlases, the panel disc, sprites) are uploaded on first use
// and again when their pixels change. The app makes one per window and sets it as the UISystem's
// render target; UISystem must be added to the world before RenderSystem so the overlay is filled
// before the frame is drawn. The uploader is a function so the forwarding is testable without GL.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/render/OverlayBatch.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UIRenderTarget.h"
#include "platform/ui/UISystem.h"

namespace platform {

class Renderer;
class World;
struct UITexture;

class UIRenderAdapter : public UIRenderTarget {
public:
    // Makes (or, given the previous handle, replaces) the GPU copy of a UI texture.
    using Uploader = std::function<TextureHandle(const UITexture&, TextureHandle previous)>;
    using Releaser = std::function<void(TextureHandle)>;

    explicit UIRenderAdapter(Renderer& renderer);  // the renderer must outlive the adapter
    UIRenderAdapter(OverlayBatch& overlay, Uploader upload, Releaser release = {});
    ~UIRenderAdapter() override;
    UIRenderAdapter(const UIRenderAdapter&) = delete;
    UIRenderAdapter& operator=(const UIRenderAdapter&) = delete;

    void Submit(const UIDrawList& list) override;
    size_t uploadedTextures() const { return textures_.size(); }

    // World-space text through the world's main camera at the UI system's screen size.
    static UISystem::Projection MainCameraProjection(World& world);

private:
    TextureHandle HandleFor(uint32_t uiTexture);

    OverlayBatch* overlay_;
    Uploader upload_;
    Releaser release_;
    struct Uploaded {
        TextureHandle handle;
        uint64_t version = 0;
    };
    std::unordered_map<uint32_t, Uploaded> textures_;
};

}  // namespace platform
