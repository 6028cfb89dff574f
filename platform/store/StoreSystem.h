#pragma once
// Puts the profile store into a world: commits the frame's changes at every frame end, after
// end-of-frame destruction, and closes the store when the world ends (after every object's
// OnDestroy had its say). Game code reaches it with `world().GetSystem<StoreSystem>()->store()`.
#include <memory>

#include "platform/core/System.h"
#include "platform/store/Store.h"

namespace platform {

class StoreSystem : public System {
public:
    // Takes ownership. A null store is replaced by an in-memory one (with an error in the log), so
    // the game keeps running, without saving.
    explicit StoreSystem(std::unique_ptr<Store> store);

    Store& store() { return *store_; }
    void OnEndFrame() override;

private:
    std::unique_ptr<Store> store_;
};

}  // namespace platform
