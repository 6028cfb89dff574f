#pragma once
// The player's persistent settings and progress: a small typed key-value store on SQLite.
// Game code reads and writes it like a settings dictionary, many times a frame; sets and deletes are
// held in memory (reads see them at once) and CommitFrame(), called by StoreSystem at the end of
// every frame, writes all of a frame's changes in one transaction, so they land together or not at
// all and a crash loses at most the frame in progress. The whole table is mirrored in memory when
// the store opens, so reads never touch SQLite.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Store;

// What Store::Open hands back: the store, or a message saying why there is none.
struct StoreOpenResult {
    std::unique_ptr<Store> store;
    std::string error;                 // empty when `store` is set
    std::filesystem::path movedAside;  // where an unusable database was moved, if one was
    // The file was written by a newer version of the game: it is left as it is and `store` is an
    // in-memory one, so this run plays on without saving.
    bool newerSchema = false;
    explicit operator bool() const { return store != nullptr; }
};

class Store {
public:
    // Opens or creates the database at `path` (its folder must exist). A file that is not a usable
    // store (not a database, bad header, failed integrity check, foreign schema) is moved aside to
    // `<name>.corrupt-<UTC time>` with a warning and a fresh store is started. A row the game cannot
    // read (unknown type, a value of the wrong kind) is skipped with a warning naming its key and
    // stays in the file; every other row loads. A store of a newer schema is left untouched and an
    // in-memory store stands in for it (`newerSchema`). I/O and permission errors are returned as an
    // error and touch nothing.
    static StoreOpenResult Open(const std::filesystem::path& path);
    // A private database that lives as long as the store (tests, tools).
    static std::unique_ptr<Store> OpenInMemory();
    ~Store();  // Close()
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A read of a missing key, or of a key that holds another type, gives `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;  // whatever the type

    // Keys and strings are byte-exact: any bytes, embedded NULs included. A set replaces the
    // key's value whatever its type was.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Runs the before-commit hooks, then writes every pending change in one transaction. Returns
    // true when nothing is left pending. On failure (disk full, I/O error, another writer holding
    // the lock) the error is logged and the changes stay pending for the next call.
    bool CommitFrame();
    // Commits (waiting a little for a busy lock) and closes. Changes that still cannot be written
    // are reported in the log. Reads keep working on the in-memory copy afterwards.
    bool Close();

    // Code that must write just before the commit (the item catalogue saves its changed records
    // here, so they share the frame's transaction). Hooks run in the order they were added, and one
    // last time in Close() and the destructor: remove a hook before what it touches is destroyed.
    int AddBeforeCommit(std::function<void()> hook);
    void RemoveBeforeCommit(int id);

    bool IsOpen() const { return db_ != nullptr; }
    bool HasPending() const { return pendingClear_ || !dirty_.empty(); }
    const std::filesystem::path& path() const { return path_; }  // empty for an in-memory store
    const std::string& lastError() const { return lastError_; }  // the last failed commit, or ""

private:
    using Value = std::variant<int, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct KeyEq {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
    };
    template <class V>
    using KeyMap = std::unordered_map<std::string, V, KeyHash, KeyEq>;
    struct Hook {
        std::function<void()> fn;
        bool removed = false;
    };
    enum class OpenStatus { Ok, Unusable, Newer, Failed };

    Store() = default;
    OpenStatus Connect(const std::string& target, std::string& why);
    OpenStatus Prepare(std::string& why);
    OpenStatus LoadRows(std::string& why);
    void Disconnect();
    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, std::optional<Value> value);
    void RunBeforeCommit();
    bool WritePending(std::string& why);
    void ApplyCommitted();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::filesystem::path path_;
    // One entry per key, holding both what the database has and this frame's change, so a frame
    // that writes keys already known allocates nothing.
    struct Entry {
        std::optional<Value> committed;  // what the database holds; nullopt: not there
        std::optional<Value> pending;    // this frame's value when `dirty`; nullopt is a delete
        bool dirty = false;
    };
    using EntryMap = KeyMap<Entry>;
    EntryMap entries_;
    std::vector<EntryMap::value_type*> dirty_;  // entries changed this frame (node pointers stay valid)
    bool pendingClear_ = false;                 // DeleteAll() since the last commit
    std::map<int, Hook> hooks_;
    int nextHookId_ = 1;
    bool committing_ = false;
    bool warnedClosed_ = false;
    int failedCommits_ = 0;  // consecutive failures, for quieter logging
    std::string lastError_;
};

}  // namespace platform
