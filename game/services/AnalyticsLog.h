#pragma once
// The analytics events of the game, kept in the profile folder as JSON lines, one event a line:
//   {"time":"2025-03-01T10:00:00.250Z","name":"MainMenu_Sniper","fields":{"screen_class":"Active"}}
// The file rotates once it passes a size: analytics.jsonl becomes analytics.1.jsonl (the older
// ones move up, the oldest beyond `keepFiles` is dropped), so the log never grows without bound.
// Field names that look like a secret (key, token, password...) are never written.
// Summarise reads the current file and its rotated ones for `orvane --analytics-report`.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane {

class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Def {
        std::filesystem::path folder;
        size_t maxBytes = 256 * 1024;  // bytes a file may reach before it rotates, >= 1024
        int keepFiles = 3;             // rotated files kept beside the current one, 1..9
    };
    explicit AnalyticsLog(Def def);

    // Appends one event. False (logged once) when the file cannot be written.
    bool Write(std::string_view name, const Fields& fields, std::chrono::system_clock::time_point when);

    // The files of a log folder, oldest first (rotated ones, then the current file).
    static std::vector<std::filesystem::path> Files(const std::filesystem::path& folder, int keepFiles = 9);

    struct Entry {
        std::string name;
        long count = 0;
        std::string first, last;  // the times as written
    };
    struct Summary {
        std::vector<Entry> events;  // by name
        long lines = 0;             // events read
        long unreadable = 0;        // lines that were not an event
    };
    static Summary Summarise(const std::filesystem::path& folder);
    static std::string Report(const Summary& summary);

    // Whether a field of that name is kept out of the log.
    static bool LooksSecret(std::string_view fieldName);
    // ISO 8601 in UTC with milliseconds.
    static std::string FormatTime(std::chrono::system_clock::time_point when);

private:
    void Rotate();

    Def def_;
    bool warned_ = false;
};

}  // namespace Orvane
