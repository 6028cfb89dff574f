#pragma once
// Shared pieces of the store tests: a scratch folder, a raw SQLite connection to look at what is
// really on disk, and a capture of the log lines the store writes.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace storetest {

namespace fs = std::filesystem;

// Named for the module, so a leftover folder says whose it is.
struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("orvane-store") {}
};

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A second, independent connection: what it reads is what a restarted game would find.
class RawDb {
public:
    explicit RawDb(const fs::path& p) {
        if (sqlite3_open_v2(p.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            ADD_FAILURE() << "cannot open " << p << ": " << sqlite3_errmsg(db_);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Exec(const std::string& sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            lastError = err ? err : "?";
            sqlite3_free(err);
        }
        return rc == SQLITE_OK;
    }
    // The first column of every row, as text.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            out.emplace_back(p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, 0))) : "");
        }
        sqlite3_finalize(s);
        return out;
    }
    std::string One(const std::string& sql) {
        auto rows = Column(sql);
        return rows.empty() ? "<no row>" : rows.front();
    }
    std::string lastError;

private:
    sqlite3* db_ = nullptr;
};

// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(128)) {
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> Lines() const { return sink_->last_formatted(); }
    // The lines at `level` ("warning", "error") that contain every one of `parts`.
    int Count(const std::string& level, const std::vector<std::string>& parts) const {
        int n = 0;
        for (const std::string& line : Lines()) {
            bool all = line.find("[" + level + "]") != std::string::npos;
            for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace storetest
