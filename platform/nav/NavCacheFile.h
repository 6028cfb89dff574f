#pragma once
// The on-disk form of a built navigation mesh: the tile cache's compressed layers, named after the
// content hash of the geometry and settings they were built from (<dir>/<16 hex digits>.navcache).
// NavMesh reads one before building and writes one after; anything that does not check out (missing,
// short, damaged, another hash or format) is refused with a reason so the caller rebuilds.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

class NavCacheFile {
public:
    using Tile = std::vector<unsigned char>;

    static std::filesystem::path PathFor(const std::filesystem::path& dir, uint64_t hash);

    // Fills `tiles` and returns true only for a whole, undamaged file made for `hash`.
    static bool Read(const std::filesystem::path& file, uint64_t hash, std::vector<Tile>& tiles,
                     std::string& error);
    // Writes beside the target and renames into place, so a crash never leaves half a cache behind.
    static bool Write(const std::filesystem::path& file, uint64_t hash,
                      const std::vector<std::span<const unsigned char>>& tiles, std::string& error);

    static constexpr uint32_t kFormatVersion = 1;
};

}  // namespace platform
