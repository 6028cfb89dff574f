/*
 * Appends game events to a JSON Lines file and turns the stored files back into a per-event
 * summary. Write builds one line, leaves out fields whose names look secret, calls Rotate when the
 * line would take the current file past its limit, then opens, appends and flushes. Summarise
 * reads what Files lists, oldest first, and groups the valid lines by event name for Report to lay
 * out as a table. Only Write and Rotate use the object's own limits; the reading side is static
 * and needs just a folder.
 */
#include "game/services/AnalyticsLog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <system_error>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace Orvane {

namespace {
constexpr size_t kMaxLineBytes = 64 * 1024;  // a longer line is not one of ours

std::filesystem::path Rotated(const std::filesystem::path& folder, int n) {
    return folder / ("analytics." + std::to_string(n) + ".jsonl");
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Limits are brought into range here, so the rest can rely on them: keepFiles 0 becomes 1 and 20
// becomes 9. Nine is also the highest number Files looks for.
AnalyticsLog::AnalyticsLog(Def def) : def_(std::move(def)) {
    def_.maxBytes = std::max<size_t>(def_.maxBytes, 1024);
    def_.keepFiles = std::clamp(def_.keepFiles, 1, 9);
}

bool AnalyticsLog::LooksSecret(std::string_view fieldName) {
    const std::string n = Lower(fieldName);
    // The word may sit anywhere in the name and in any case, so "AuthToken" matches, and so does
    // "monkey" through "key".
    for (const char* word : {"key", "token", "secret", "password", "passwd", "auth", "cookie", "session_id"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

std::string AnalyticsLog::FormatTime(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
    // Division rounds towards zero, so a time before 1970 needs one second less. For ms = -1, secs
    // is 0 - 1 = -1 and millis is 999, giving 1969-12-31T23:59:59.999Z.
    const std::time_t secs = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    const int millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}

void AnalyticsLog::Rotate() {
    std::error_code ec;
    std::filesystem::remove(Rotated(def_.folder, def_.keepFiles), ec);
    // Works from the highest number down so that no file is renamed onto one not yet moved. With
    // keepFiles 3, file 3 is removed, 2 becomes 3, 1 becomes 2, and the current file becomes 1.
    for (int n = def_.keepFiles - 1; n >= 1; --n) {
        if (std::filesystem::exists(Rotated(def_.folder, n), ec))
            std::filesystem::rename(Rotated(def_.folder, n), Rotated(def_.folder, n + 1), ec);
    }
    std::filesystem::rename(def_.folder / kFileName, Rotated(def_.folder, 1), ec);
    if (ec) spdlog::warn("analytics: the event log could not be rotated ({})", ec.message());
}

bool AnalyticsLog::Write(std::string_view name, const Fields& fields,
                         std::chrono::system_clock::time_point when) {
    if (def_.folder.empty()) return false;
    nlohmann::json line = {{"time", FormatTime(when)}, {"name", std::string(name)}};
    nlohmann::json f = nlohmann::json::object();
    for (const auto& [k, v] : fields) {
        // Only the field is dropped; the event is still written with the others. A field name
        // given twice keeps its last value.
        if (LooksSecret(k)) continue;
        f[k] = v;
    }
    line["fields"] = std::move(f);
    // Names come from the game, but a broken byte must not cost the line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::filesystem::path path = def_.folder / kFileName;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A missing file sets ec and needs no rotation. An empty one is not rotated either, so an
    // event larger than maxBytes still gets written. With maxBytes 1024, a file of 1000 bytes and
    // a line of 100 rotates first.
    if (!ec && size > 0 && size + text.size() > def_.maxBytes) Rotate();

    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing brings a failed disk write to light before the stream is tested below.
    if (out) out.flush();
    if (!out) {
        if (!warned_)
            spdlog::warn("analytics: the event log {} cannot be written; events are not kept", path.string());
        warned_ = true;
        return false;
    }
    return true;
}

std::vector<std::filesystem::path> AnalyticsLog::Files(const std::filesystem::path& folder, int keepFiles) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (int n = std::clamp(keepFiles, 1, 9); n >= 1; --n)
        if (std::filesystem::is_regular_file(Rotated(folder, n), ec)) out.push_back(Rotated(folder, n));
    if (std::filesystem::is_regular_file(folder / kFileName, ec)) out.push_back(folder / kFileName);
    return out;
}

AnalyticsLog::Summary AnalyticsLog::Summarise(const std::filesystem::path& folder) {
    Summary s;
    // The map keeps its keys sorted, which is what puts the summary's events in name order.
    std::map<std::string, Entry> byName;
    for (const auto& path : Files(folder)) {
        std::ifstream in(path, std::ios::binary);
        std::string text;
        while (std::getline(in, text)) {
            if (text.empty()) continue;
            if (text.size() > kMaxLineBytes) {
                ++s.unreadable;
                continue;
            }
            // With exceptions turned off, bad JSON comes back as a discarded value, so a
            // half-written line is counted and skipped instead of ending the summary.
            const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (j.is_discarded() || !j.is_object() || !j.contains("name") || !j["name"].is_string() ||
                !j.contains("time") || !j["time"].is_string()) {
                ++s.unreadable;
                continue;
            }
            const std::string name = j["name"].get<std::string>();
            const std::string time = j["time"].get<std::string>();
            Entry& e = byName[name];
            e.name = name;
            ++e.count;
            // The times are ISO 8601 in UTC, so the text order is the time order.
            if (e.first.empty() || time < e.first) e.first = time;
            if (e.last.empty() || time > e.last) e.last = time;
            ++s.lines;
        }
    }
    for (auto& [name, e] : byName) s.events.push_back(std::move(e));
    return s;
}

std::string AnalyticsLog::Report(const Summary& summary) {
    std::string out;
    if (summary.events.empty()) {
        out = "no analytics events recorded\n";
    } else {
        // Five is the length of the "event" heading, the least the column can be. As width is
        // never below a name's length, the padding subtraction further down cannot wrap.
        size_t width = 5;
        for (const Entry& e : summary.events) width = std::max(width, e.name.size());
        char buf[160];
        std::snprintf(buf, sizeof buf, "%-*s %7s  %-24s  %-24s\n", static_cast<int>(width), "event", "count",
                      "first", "last");
        out += buf;
        for (const Entry& e : summary.events) {
            out += e.name;
            out.append(width - e.name.size(), ' ');
            std::snprintf(buf, sizeof buf, " %7ld  %-24s  %-24s\n", e.count, e.first.c_str(), e.last.c_str());
            out += buf;
        }
    }
    out += std::to_string(summary.lines) + " events, " + std::to_string(summary.events.size()) + " kinds";
    if (summary.unreadable > 0)
        out += ", " + std::to_string(summary.unreadable) + " unreadable lines skipped";
    out += "\n";
    return out;
}

}  // namespace Orvane
