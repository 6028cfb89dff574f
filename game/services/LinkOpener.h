#pragma once
// Opens a web address for the menu's link buttons (rate, more games, promotion). Only addresses that
// pass IsSafe are handed on, and the launch itself is a hook: the windowed game sets one that starts
// the desktop's opener with the address as a single argument (never through a shell); headless runs
// and tests keep the default, which records the address in the log and opens nothing.
#include <functional>
#include <string>
#include <vector>

namespace Orvane::LinkOpener {

// http or https, no whitespace or control characters, at most 2048 characters, and a host.
bool IsSafe(const std::string& url);
// Refused addresses are logged and open nothing. Returns whether the address was handed on.
bool Open(const std::string& url);

using Launcher = std::function<bool(const std::string& url)>;
// Null puts the default (log only) back.
void SetLauncher(Launcher launcher);
// The addresses handed on in this run, oldest first (tests and the log read them).
const std::vector<std::string>& Opened();
void ClearOpened();

}  // namespace Orvane::LinkOpener
