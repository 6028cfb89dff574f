#include "game/services/AdsManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/World.h"

namespace {
constexpr size_t kMaxEvents = 1000;

// Kept per world, so each test's world starts with no records.
struct AdsRecords {
    std::vector<std::string> events;
    int bannerRequests = 0;
};
AdsRecords& Records() { return platform::CurrentState<AdsRecords>(); }
}  // namespace

const std::vector<std::string>& AdsManager::Events() { return Records().events; }
int AdsManager::BannerRequests() { return Records().bannerRequests; }

void AdsManager::CustomEvent(const std::string& title) {
    std::vector<std::string>& events = Records().events;
    // The title is data, never a format string.
    spdlog::info("analytics: {}", title);
    if (events.size() >= kMaxEvents) events.erase(events.begin());
    events.push_back(title);
}

void AdsManager::CheckBanner() { ++Records().bannerRequests; }

bool AdsManager::HasEvent(const std::string& title) {
    const std::vector<std::string>& events = Records().events;
    return std::find(events.begin(), events.end(), title) != events.end();
}

void AdsManager::ClearRecords() { Records() = AdsRecords{}; }
