/*
 * Walks a finished draw list in order and turns each command into a call on the overlay batch,
 * looking up a texture handle for each quad on the way. Handles sit in a map keyed by UI texture
 * id, beside the version last uploaded, so unchanged pixels cost only a lookup. Uploading and
 * releasing go through two functions the adapter holds, and its destructor releases the handles
 * left in the map.
 */
#include "platform/ui/UIRenderAdapter.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UITextures.h"

namespace platform {

UIRenderAdapter::UIRenderAdapter(Renderer& renderer)
    : UIRenderAdapter(
          renderer.overlay(),
          [&renderer](const UITexture& t, TextureHandle previous) {
              // The old texture is gone before the new one exists, so the caller must store the
              // returned handle and drop the one it passed in.
              if (previous) renderer.DestroyTexture(previous);
              return renderer.CreateTexture(t.width, t.height,
                                            t.alphaOnly ? TextureFormat::A8 : TextureFormat::RGBA8,
                                            t.pixels.data(), true, false);
          },
          [&renderer](TextureHandle h) { renderer.DestroyTexture(h); }) {}

UIRenderAdapter::UIRenderAdapter(OverlayBatch& overlay, Uploader upload, Releaser release)
    : overlay_(&overlay), upload_(std::move(upload)), release_(std::move(release)) {}

UIRenderAdapter::~UIRenderAdapter() {
    if (release_)
        for (auto& [id, u] : textures_)
            if (u.handle) release_(u.handle);
}

TextureHandle UIRenderAdapter::HandleFor(uint32_t id) {
    if (id == 0) return {};
    const UITexture* t = UITextures::Get(id);
    if (!t) return {};
    Uploaded& u = textures_[id];
    // A null handle counts as stale, so a failed upload is tried again at the next quad with this
    // id, even at the same version.
    if (!u.handle || u.version != t->version) {
        u.handle = upload_ ? upload_(*t, u.handle) : TextureHandle{};
        u.version = t->version;
    }
    return u.handle;
}

void UIRenderAdapter::Submit(const UIDrawList& list) {
    for (const UIDrawCommand& c : list.commands()) {
        switch (c.kind) {
            case UIDrawCommand::Kind::Quad: {
                TextureHandle tex = HandleFor(c.texture);
                // A texture that failed to upload would draw as a solid block: skip the quad instead.
                if (c.texture && !tex) break;
                overlay_->DrawQuad(Rect{c.rect.x, c.rect.y, c.rect.w, c.rect.h},
                                   Rect{c.uv.x, c.uv.y, c.uv.w, c.uv.h}, tex, c.colour);
                break;
            }
            case UIDrawCommand::Kind::PushClip:
                overlay_->PushScissor(Rect{c.rect.x, c.rect.y, c.rect.w, c.rect.h});
                break;
            case UIDrawCommand::Kind::PopClip:
                overlay_->PopScissor();
                break;
        }
    }
}

UISystem::Projection UIRenderAdapter::MainCameraProjection(World& world) {
    World* w = &world;
    // The closure keeps a raw pointer, so the world must outlive it. Camera and UI system are
    // looked up at each call, so a switch of main camera takes effect at once.
    return [w](const glm::vec3& point, glm::vec2& screen) {
        Camera* cam = Camera::Main(*w);
        UISystem* ui = w->GetSystem<UISystem>();
        if (!cam || !ui) return false;
        glm::vec3 p = cam->WorldToScreenPoint(point, ui->screenSize());
        if (p.z <= 0) return false;
        screen = {p.x, p.y};
        return true;
    };
}

}  // namespace platform
