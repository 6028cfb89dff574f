/*
 * The constructor swaps a null store for an in-memory one, so the frame-end commit can use store_
 * without a check.
 */
#include "platform/store/StoreSystem.h"

#include <spdlog/spdlog.h>

namespace platform {

StoreSystem::StoreSystem(std::unique_ptr<Store> store) : store_(std::move(store)) {
    if (!store_) {
        spdlog::error("store: no profile store was opened; progress will not be saved this session");
        store_ = Store::OpenInMemory();
    }
}

void StoreSystem::OnEndFrame() { store_->CommitFrame(); }

}  // namespace platform
