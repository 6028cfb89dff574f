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

// Runs the same writes and reads through platform::Store and through hand-driven SQLite, then
// prints the ratios of their median times. StoreFrames and RawFrames write the same keys and
// values, on disk or in memory. Recorder prints results as usual and also keeps each median under
// its function's name; main looks them up by those names, so renaming a benchmark means changing
// the strings there. main must set gDir before any benchmark runs, because FreshFile places the
// databases in it.
fs::path gDir;
// Built once before main, so making the strings is not timed and their bytes stay put while SQLite
// statements point at them.
const std::vector<std::string> gKeys = [] {
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) keys.push_back("upgrade_level_" + std::to_string(i));
    return keys;
}();

fs::path FreshFile(const char* name) {
    fs::path p = gDir / name;
    // A leftover write-ahead log could be applied to the new database, so the companion files go
    // too. Removing a missing file is not an error. Repeated runs reuse the names and need an
    // empty start, since CREATE TABLE fails if the table exists.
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

    explicit RawStore(const std::string& p) {
        sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv(key BLOB PRIMARY KEY NOT NULL,"
                     " type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        // Statements are prepared once here, so the timed loops pay for running SQL and not for
        // parsing it. IMMEDIATE takes the write lock at the start of the transaction, not at the
        // first write.
        sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
        sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", -1, &upsert,
                           nullptr);
        sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = ?1", -1, &select, nullptr);
    }
    ~RawStore() {
        // Statements are finalised before the close, because an open one would keep the connection
        // alive. Finalising a null statement does nothing.
        for (sqlite3_stmt* s : {begin, commit, upsert, select}) sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }
    // For statements that return no rows: one step runs them to the end, and the reset makes them
    // ready to run again. Bound values survive the reset.
    static void Run(sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    // One explicit transaction wraps the ten upserts; without it SQLite would commit each one by
    // itself.
    void Frame(int value) {
        Run(begin);
        for (const std::string& k : gKeys) {
            // SQLITE_STATIC makes no copy, so the key's bytes must stay valid until the statement
            // has run; gKeys outlives it.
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
        // A missing row or a type other than 0, the type Frame writes, leaves the default in
        // place.
        if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == 0)
            v = sqlite3_column_int(select, 1);
        // Must follow the column reads, since a reset invalidates the row. It also ends the read
        // that the open statement holds.
        sqlite3_reset(select);
        return v;
    }
};

std::unique_ptr<platform::Store> OpenStore(const char* name) {
    auto r = platform::Store::Open(FreshFile(name));
    if (!r) std::fprintf(stderr, "%s\n", r.error.c_str());
    // The move is needed because a member of a local object is not moved out implicitly, and a
    // unique_ptr cannot be copied.
    return std::move(r.store);
}

void StoreFrames(benchmark::State& state, platform::Store& store) {
    int value = 0;
    for (auto _ : state) {
        // A new number each frame means every set changes the stored value; BM_EmptyFrame_Store
        // measures the unchanged case.
        ++value;
        for (const std::string& k : gKeys) store.SetInt(k, value);
        benchmark::DoNotOptimize(store.CommitFrame());
    }
}

void RawFrames(benchmark::State& state, RawStore& raw) {
    int value = 0;
    for (auto _ : state) raw.Frame(++value);
}

// On disk: what a frame really costs, mostly the write-ahead log.
void BM_FrameOfTenSets_Store(benchmark::State& state) {
    auto store = OpenStore("store.db");
    StoreFrames(state, *store);
}
// Recorder takes only the median, which exists because the benchmark is repeated; the seven single
// runs are not reported.
BENCHMARK(BM_FrameOfTenSets_Store)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_FrameOfTenSets_Raw(benchmark::State& state) {
    RawStore raw(FreshFile("raw.db").string());
    RawFrames(state, raw);
}
BENCHMARK(BM_FrameOfTenSets_Raw)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// In memory: no disk noise, so the difference is the wrapper's own cost.
void BM_FrameOfTenSetsInMemory_Store(benchmark::State& state) {
    auto store = platform::Store::OpenInMemory();
    StoreFrames(state, *store);
}
BENCHMARK(BM_FrameOfTenSetsInMemory_Store)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_FrameOfTenSetsInMemory_Raw(benchmark::State& state) {
    // SQLite does not use a write-ahead log for an in-memory database, so the journal setting has
    // no effect here.
    RawStore raw(":memory:");
    RawFrames(state, raw);
}
BENCHMARK(BM_FrameOfTenSetsInMemory_Raw)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_GetInt_Store(benchmark::State& state) {
    auto store = OpenStore("store-get.db");
    for (int i = 0; i < 200; ++i) store->SetInt("item_" + std::to_string(i), i);
    store->SetInt("cash", 1250);
    store->CommitFrame();
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("cash", 0));
}
BENCHMARK(BM_GetInt_Store)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_GetInt_Raw(benchmark::State& state) {
    RawStore raw(FreshFile("raw-get.db").string());
    raw.Frame(1);
    const std::string cash = "cash";
    // Get binds its key as a blob, and SQLite never treats text and a blob as equal, so without
    // the cast the row would not be found and the default would be timed.
    sqlite3_exec(raw.db, "INSERT INTO kv VALUES(CAST('cash' AS BLOB), 0, 1250)", nullptr, nullptr, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(raw.Get(cash, 0));
}
BENCHMARK(BM_GetInt_Raw)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_EmptyFrame_Store(benchmark::State& state) {
    auto store = OpenStore("store-empty.db");
    store->SetInt("cash", 1250);
    store->CommitFrame();
    // The value matches what was just committed, so this times a frame that changes nothing. It
    // has no raw counterpart and no line in the ratios.
    for (auto _ : state) {
        store->SetInt("cash", 1250);  // the menus rewrite what they show
        benchmark::DoNotOptimize(store->CommitFrame());
    }
}
BENCHMARK(BM_EmptyFrame_Store)->Repetitions(7)->ReportAggregatesOnly(true);

// Keeps each benchmark's median wall and CPU time per iteration (nanoseconds) for the ratios.
class Recorder : public benchmark::ConsoleReporter {
public:
    Recorder() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            // The multiplier is units per second, so for microseconds this is 1e9 / 1e6 = 1000,
            // and 2.5 us becomes 2500 ns.
            const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            // function_name leaves out suffixes such as the repetition count, so the plain names
            // used in main match.
            ns[r.run_name.function_name] = r.GetAdjustedRealTime() * toNs;
            cpuNs[r.run_name.function_name] = r.GetAdjustedCPUTime() * toNs;
        }
    }
    std::map<std::string, double> ns, cpuNs;
};

}  // namespace

int main(int argc, char** argv) {
    std::string dir = (fs::temp_directory_path() / "orvane-bench-store-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and dir then holds the real path.
    if (!mkdtemp(dir.data())) return 1;
    gDir = dir;
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    auto ratio = [&](const char* ours, const char* raw, const char* what) {
        // A benchmark left out by a filter has no entry, so its pair is skipped. The test uses
        // count because operator[] would add a zero.
        if (!recorder.ns.count(ours) || !recorder.ns.count(raw)) return;
        const double r = recorder.ns[ours] / recorder.ns[raw];
        const double c = recorder.cpuNs[ours] / recorder.cpuNs[raw];
        std::printf(
            "%-30s wall: store %9.1f ns, raw %9.1f ns, ratio %.2fx | cpu ratio %.2fx | target <= 1.20x: %s\n",
            what, recorder.ns[ours], recorder.ns[raw], r, c, r <= 1.2 ? "met" : "MISSED");
    };
    ratio("BM_FrameOfTenSets_Store", "BM_FrameOfTenSets_Raw", "frame of 10 SetInt + commit");
    ratio("BM_FrameOfTenSetsInMemory_Store", "BM_FrameOfTenSetsInMemory_Raw", "same frame, in memory");
    ratio("BM_GetInt_Store", "BM_GetInt_Raw", "GetInt (cache) vs SELECT");
    benchmark::Shutdown();
    fs::remove_all(gDir);
    return 0;
}
