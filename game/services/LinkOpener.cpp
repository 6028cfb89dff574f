/*
 * Checks a web address, records it and hands it to the launcher that is set; without one the
 * address is logged and counts as handed on. The list is written before the launch, so it also
 * holds addresses the launcher failed on.
 */
#include "game/services/LinkOpener.h"

#include <spdlog/spdlog.h>

namespace Orvane::LinkOpener {

namespace {
constexpr size_t kMaxLength = 2048;

Launcher& CurrentLauncher() {
    static Launcher launcher;
    return launcher;
}

std::vector<std::string>& OpenedList() {
    static std::vector<std::string> opened;
    return opened;
}

// Searching backwards from position 0 can match at the start alone, so the rest is not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

bool IsSafe(const std::string& url) {
    if (url.empty() || url.size() > kMaxLength) return false;
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the 0x20 test;
    // unsigned lets them through.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    size_t hostAt = 0;
    if (StartsWith(url, "https://"))
        hostAt = 8;
    else if (StartsWith(url, "http://"))
        hostAt = 7;
    else
        return false;
    // A host must follow the scheme: "https:///x" or "https://" alone lead nowhere.
    return hostAt < url.size() && url[hostAt] != '/' && url[hostAt] != '?' && url[hostAt] != '#';
}

bool Open(const std::string& url) {
    if (!IsSafe(url)) {
        spdlog::warn("link refused (only http or https addresses without blanks, at most {} characters)",
                     kMaxLength);
        return false;
    }
    OpenedList().push_back(url);
    if (const Launcher& launch = CurrentLauncher()) return launch(url);
    spdlog::info("link requested: {}", url);
    return true;
}

void SetLauncher(Launcher launcher) { CurrentLauncher() = std::move(launcher); }

const std::vector<std::string>& Opened() { return OpenedList(); }

void ClearOpened() { OpenedList().clear(); }

}  // namespace Orvane::LinkOpener
