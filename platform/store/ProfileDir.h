#pragma once
// Where the player's profile lives: the store, achievements and other files the game writes.
// The app resolves it once at start-up (from --profile or the environment) and opens the store there.
#include <filesystem>
#include <optional>

namespace platform {

// `override` if given, else $XDG_DATA_HOME/orvane (when it is an absolute path), else
// ~/.local/share/orvane. Missing folders are created, private to the user (0700); a folder that
// cannot be created is logged and its path still returned, so opening the store there reports it.
std::filesystem::path ProfileDir(std::optional<std::filesystem::path> override = std::nullopt);

// The store's file inside a profile folder.
std::filesystem::path ProfileStorePath(const std::filesystem::path& profileDir);

}  // namespace platform
