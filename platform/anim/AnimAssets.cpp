/*
 * Looks a name up in a process-wide map and loads the asset only on a miss. A successful load is
 * stored; a bad name or failed load leaves the map unchanged. Callers share ownership, so clearing
 * the map frees no asset still in use.
 */
#include "platform/anim/AnimAssets.h"

#include <map>

#include "platform/anim/ClipLibrary.h"
#include "platform/data/DataPaths.h"

namespace platform {
namespace {

// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, std::shared_ptr<const ControllerAsset>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const ControllerAsset>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const ControllerAsset> AnimAssets::Controller(std::string_view name, std::string& error) {
    auto it = Cache().find(name);
    // A hit leaves `error` untouched, so test the pointer, not the text.
    if (it != Cache().end()) {
        return it->second;
    }
    const auto path = DataPaths::File("anim", name);
    if (!path) {
        error =
            "anim/" + std::string(name) + ": expected a controller name of letters, digits, '_', '-' and '/'";
        return nullptr;
    }
    auto asset = ControllerAsset::Load(path->string(), ClipLibrary::Humanoid(), error);
    if (asset) {
        Cache().emplace(std::string(name), asset);
    }
    return asset;
}

void AnimAssets::Clear() { Cache().clear(); }

}  // namespace platform
