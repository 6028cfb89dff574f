// What the store costs a frame, side by side with the same work done on SQLite directly: a frame of
// ten sets committed in one transaction, and a read. Prints the ratios; our target is at most 1.2x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace fs = std::filesystem;

namespace {

fs::path gDir;
const std::vector<std::string> gKeys = [] {
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) keys.push_back("upgrade_level_" + std::to_string(i));
    return keys;
}();

fs::path FreshFile(const char* name) {
    fs::path p = gDir / name;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(p.string() + suffix);
    return p;
}

// The same file layout and settings the store uses, driven by hand.
struct RawStore {
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;

    explicit RawStore(const fs::path& p) {
        sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv(key BLOB PRIMARY KEY NOT NULL,"
                     " type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
        sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", -1, &upsert,
                           nullptr);
        sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = ?1", -1, &select, nullptr);
    }
    ~RawStore() {
        for (sqlite3_stmt* s : {begin, commit, upsert, select}) sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }
    static void Run(sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    void Frame(int value) {
        Run(begin);
        for (const std::string& k : gKeys) {
            sqlite3_bind_blob64(upsert, 1, k.data(), k.size(), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, 0);
            sqlite3_bind_int(upsert, 3, value);
            Run(upsert);
        }
        Run(commit);
    }
    int Get(const std::string& k, int def) {
        sqlite3_bind_blob64(select, 1, k.data(), k.size(), SQLITE_STATIC);
        int v = def;
        if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == 0)
            v = sqlite3_column_int(select, 1);
        sqlite3_reset(select);
        return v;
    }
};

std::unique_ptr<platform::Store> OpenStore(const char* name) {
    auto r = platform::Store::Open(FreshFile(name));
    if (!r)
        std::fprintf(stderr, "%s\n", r.error.c_str());
    return std::move(r.store);
}

void BM_FrameOfTenSets_Store(benchmark::State& state) {
    auto store = OpenStore("store.db");
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& k : gKeys) store->SetInt(k, value);
        benchmark::DoNotOptimize(store->CommitFrame());
    }
}
BENCHMARK(BM_FrameOfTenSets_Store)->Unit(benchmark::kMicrosecond);

void BM_FrameOfTenSets_Raw(benchmark::State& state) {
    RawStore raw(FreshFile("raw.db"));
    int value = 0;
    for (auto _ : state) raw.Frame(++value);
}
BENCHMARK(BM_FrameOfTenSets_Raw)->Unit(benchmark::kMicrosecond);

void BM_GetInt_Store(benchmark::State& state) {
    auto store = OpenStore("store-get.db");
    for (int i = 0; i < 200; ++i) store->SetInt("item_" + std::to_string(i), i);
    store->SetInt("cash", 1250);
    store->CommitFrame();
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("cash", 0));
}
BENCHMARK(BM_GetInt_Store);

void BM_GetInt_Raw(benchmark::State& state) {
    RawStore raw(FreshFile("raw-get.db"));
    raw.Frame(1);
    const std::string cash = "cash";
    sqlite3_exec(raw.db, "INSERT INTO kv VALUES(CAST('cash' AS BLOB), 0, 1250)", nullptr, nullptr, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(raw.Get(cash, 0));
}
BENCHMARK(BM_GetInt_Raw);

void BM_EmptyFrame_Store(benchmark::State& state) {
    auto store = OpenStore("store-empty.db");
    store->SetInt("cash", 1250);
    store->CommitFrame();
    for (auto _ : state) {
        store->SetInt("cash", 1250);  // the menus rewrite what they show
        benchmark::DoNotOptimize(store->CommitFrame());
    }
}
BENCHMARK(BM_EmptyFrame_Store);

// Keeps each benchmark's time per iteration (in nanoseconds) for the ratios at the end.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0)
                ns[r.benchmark_name()] = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
    }
    std::map<std::string, double> ns;
};

}  // namespace

int main(int argc, char** argv) {
    std::string dir = (fs::temp_directory_path() / "orvane-bench-store-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        return 1;
    gDir = dir;
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    auto ratio = [&](const char* ours, const char* raw, const char* what) {
        if (!recorder.ns.count(ours) || !recorder.ns.count(raw))
            return;
        double r = recorder.ns[ours] / recorder.ns[raw];
        std::printf("%-40s store %10.1f ns  raw %10.1f ns  ratio %.2fx  (target <= 1.20x: %s)\n", what,
                    recorder.ns[ours], recorder.ns[raw], r, r <= 1.2 ? "met" : "MISSED");
    };
    ratio("BM_FrameOfTenSets_Store", "BM_FrameOfTenSets_Raw", "frame of 10 SetInt + commit");
    ratio("BM_GetInt_Store", "BM_GetInt_Raw", "GetInt (cache) vs SELECT");
    benchmark::Shutdown();
    fs::remove_all(gDir);
    return 0;
}
