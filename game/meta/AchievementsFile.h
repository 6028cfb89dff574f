#pragma once
// The achievements progress file: one generic list of `ItemValue` records in the published binary
// record format (serialization header, library, the list's class with `_items` / `_size` /
// `_version`, the element array, one class record per element, message end).
//
// The reader accepts exactly the layout the writer produces. It never resolves a type name: names
// are compared with the ones the writer puts there, every length and count is checked against the
// bytes left and against fixed limits, and any deviation refuses the whole file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orvane::Achievements {

// The saved part of a catalogue entry.
struct ItemValue {
    int32_t current = 0;  // progress
    bool isCompleted = false;
    bool isRewadCollect = false;  // reward collected

    bool operator==(const ItemValue&) const = default;
};

namespace ProgressFile {

inline constexpr size_t kMaxRecords = 4096;    // far above any catalogue
inline constexpr size_t kMaxBytes = 1 << 20;   // a file larger than this is not ours
inline constexpr size_t kMaxNameLength = 512;  // type, library and member names

std::vector<uint8_t> Encode(std::span<const ItemValue> values);

// The records, or nothing with the reason in `error`.
std::optional<std::vector<ItemValue>> Decode(std::span<const uint8_t> bytes, std::string& error);

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it over `path`, so the
// old file stays whole until the new one is complete. `beforeRename` (for tests) may stop the write
// just before the rename by returning false. Returns whether `path` now holds `bytes`.
bool WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     const std::function<bool()>& beforeRename = {});

enum class ReadStatus { Missing, Ok, Refused };
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::vector<ItemValue> values;
    std::string error;                // why a file was refused
    std::filesystem::path keptAside;  // where a refused file was moved, when it could be
};

// Reads the file at `path`. A refused file is moved aside (to "<name>.bad", replacing an older one)
// so the next save does not destroy what may still be looked at.
ReadResult Read(const std::filesystem::path& path);

}  // namespace ProgressFile
}  // namespace Orvane::Achievements
