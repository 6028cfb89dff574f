#include "game/services/AdsManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/World.h"

namespace {
constexpr size_t kMaxEvents = 1000;

void RegisterReset() {
    static const bool registered = [] {
        platform::World::AtWorldEnd([] { AdsManager::ClearRecords(); });
        return true;
    }();
    (void)registered;
}
}  // namespace

void AdsManager::CustomEvent(const std::string& title) {
    RegisterReset();
    // The title is data, never a format string.
    spdlog::info("analytics: {}", title);
    if (events.size() >= kMaxEvents) events.erase(events.begin());
    events.push_back(title);
}

void AdsManager::CheckBanner() {
    RegisterReset();
    ++bannerRequests;
}

bool AdsManager::HasEvent(const std::string& title) {
    return std::find(events.begin(), events.end(), title) != events.end();
}

void AdsManager::ClearRecords() {
    events.clear();
    bannerRequests = 0;
}
