/*
 * Keeps a typed key-value table in memory and carries its changes to an SQLite file. Open calls
 * Connect, which checks the file, creates or verifies the schema, prepares the statements and
 * loads the rows into entries_; its status decides whether the store is returned, the file moved
 * aside or a memory-only store used. Reads go through Find, sets and deletes through Put, and
 * neither runs SQL. CommitFrame runs the hooks, then WritePending replays pendingClear_ and dirty_
 * in one transaction, and only on success does ApplyCommitted make pending values the committed
 * ones. Close commits once more before it disconnects.
 */
#include "platform/store/Store.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

// Identifies our databases in the file header, so a foreign SQLite file is told apart from ours.
constexpr int kApplicationId = 0x4F52564E;
constexpr int kSchemaVersion = 1;
constexpr int kOpenBusyMs = 2000;   // another process may be finishing a write when we start
constexpr int kCloseBusyMs = 2000;  // the last commit is worth waiting for
// These numbers are stored in the file and must match the order of alternatives in Store::Value:
// WritePending writes the variant's index() and LoadRows compares it with these names. Reordering
// either one would make existing rows load as the wrong type.
enum ValueType { kInt = 0, kFloat = 1, kString = 2 };

// `value` has no declared type, so SQLite keeps the storage class that was bound, and LoadRows
// relies on that class to judge a row. Connect compares the column names and their order with its
// own list, so a change here needs one there and a new kSchemaVersion.
constexpr const char* kCreateSchema =
    "CREATE TABLE kv(key BLOB PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), value) WITHOUT ROWID";

// Integrity-check lines that speak of one row's values, not of damage to the file.
bool IsRowFault(const std::string& line) {
    // rfind with position 0 matches only at the start of the line, so this is a prefix test. It
    // depends on the wording of SQLite's messages and on the table being called kv.
    return line.rfind("CHECK constraint failed in kv", 0) == 0 || line.rfind("NULL value in kv.", 0) == 0;
}

// A key as a log line shows it: printable bytes as they are, the rest as \xNN.
std::string Printable(std::string_view key) {
    std::string out;
    // Unsigned, so that byte 0x80 prints as \x80; a sign-extended char would come out as ffffff80.
    // Quotes and backslashes are escaped as well, because the log puts the key between quotes and
    // a backslash must always begin an escape.
    for (unsigned char c : key) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

const char* StorageClass(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "a whole number";
        case SQLITE_FLOAT:
            return "a decimal";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "bytes";
        default:
            return "nothing";
    }
}

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT. This answer decides whether a failure moves the file aside
// (Unusable) or leaves it where it is (Failed).
bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string DisplayName(const fs::path& p) { return p.empty() ? std::string(":memory:") : p.string(); }

// One-shot statement for the open-time checks; finalized when it goes out of scope.
class Query {
public:
    // A failed prepare is remembered in rc_, so a caller can go straight to Next() and check ok()
    // once after its loop.
    Query(sqlite3* db, const char* sql) : db_(db) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // True while there is a row; false at the end or on error (then ok() is false).
    bool Next() {
        if (rc_ != SQLITE_OK && rc_ != SQLITE_ROW) return false;
        rc_ = sqlite3_step(stmt_);
        if (rc_ == SQLITE_ROW) return true;
        // The end of the rows is folded into SQLITE_OK, which is how ok() tells it from an error.
        // Stop at the first false: another Next() after a normal end would run the statement
        // again.
        if (rc_ == SQLITE_DONE) rc_ = SQLITE_OK;
        return false;
    }
    bool ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW; }
    int rc() const { return rc_; }
    std::string error() const { return sqlite3_errmsg(db_); }
    long long Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    // Copies by length rather than up to a NUL, so embedded NULs survive. SQLite gives a null
    // pointer both for NULL and for a zero-length blob; both become an empty string, so a caller
    // that must tell them apart checks the column type.
    std::string Text(int col) const {
        auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        int n = sqlite3_column_bytes(stmt_, col);
        return p ? std::string(p, static_cast<size_t>(n)) : std::string();
    }
    sqlite3_stmt* stmt() const { return stmt_; }

private:
    // Borrowed, not owned.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Resolves to whole seconds and contains no colons, so it can go into a file name; MoveAside adds
// a counter for names that collide.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Moves an unusable database and its side files out of the way, keeping them for inspection.
// The side files must go too: a stale write-ahead log next to a fresh database would be replayed
// into it. Returns the new path of the main file, or empty with `err` set.
fs::path MoveAside(const fs::path& path, std::string& err) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    // Two moves within one second share a stamp, so the names tried are base, base-2, base-3 and
    // so on. A leftover -wal also rules a name out, since the moved log would otherwise overwrite
    // it.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    // The main file goes first: if this rename fails, nothing has been moved yet and the database
    // still has its side files.
    fs::rename(path, target, ec);
    if (ec) {
        err = ec.message();
        return {};
    }
    // Each side file keeps its suffix after the new name, so SQLite still pairs the log with the
    // moved database when someone opens it for inspection.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, target + suffix, ec);
        // A side file that cannot be renamed is deleted instead, as leaving it beside the fresh
        // database is the worse outcome. After that attempt `ec` holds the error of the removal,
        // which is what the message reports.
        if (ec && !fs::remove(side, ec)) {
            err = "could not move or remove " + side + ": " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace

StoreOpenResult Store::Open(const fs::path& path) {
    StoreOpenResult result;
    // Moves `result` out, so every use must return at once.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        spdlog::error("{}", result.error);
        return std::move(result);
    };
    // SQLite takes an empty name as a request for a temporary database, which would lose
    // everything without an error. An empty path_ also stands for an in-memory store in this
    // class.
    if (path.empty()) return fail("store: no database path given");
    std::error_code ec;
    // A bare file name has no parent part, so the current folder is checked instead.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec))
        return fail("store: cannot open " + path.string() + ": folder " + folder.string() +
                    " does not exist");
    // A path that does not exist passes, because Connect creates the file; a folder or device is
    // refused before SQLite sees it.
    auto status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return fail("store: cannot open " + path.string() + ": it is not a regular file");

    // The constructor is private, so std::make_unique cannot be used. path_ is set before Connect
    // because the warnings logged while loading name it.
    std::unique_ptr<Store> store(new Store());
    store->path_ = path;
    std::string why;
    OpenStatus st = store->Connect(path.string(), why);
    if (st == OpenStatus::Failed) return fail("store: cannot open " + path.string() + ": " + why);
    if (st == OpenStatus::Newer) {
        spdlog::warn(
            "store: {} was saved by a newer version of the game ({}); it is left untouched and this run "
            "plays on without saving",
            path.string(), why);
        result.newerSchema = true;
        // Connect has already closed the newer file, so the local `store` is destroyed without
        // committing anything to it. `error` stays empty: the caller gets a working store and
        // learns of the case from newerSchema.
        result.store = OpenInMemory();
        return result;
    }
    // Connect disconnects before it returns Unusable, so the file is no longer open here when it
    // is renamed.
    if (st == OpenStatus::Unusable) {
        std::string moveError;
        fs::path aside = MoveAside(path, moveError);
        if (aside.empty())
            return fail("store: " + path.string() + " is not a usable database (" + why +
                        ") and could not be moved aside: " + moveError);
        spdlog::warn("store: {} is not a usable database ({}); moved it to {} and started a fresh one",
                     path.string(), why, aside.string());
        result.movedAside = aside;
        // The same object is connected again, now to a path with no file. Any status but Ok is an
        // error this time, so one Open moves at most one database aside.
        st = store->Connect(path.string(), why);
        if (st != OpenStatus::Ok)
            return fail("store: cannot create a fresh database at " + path.string() + ": " + why);
    }
    result.store = std::move(store);
    return result;
}

// Never returns null: if SQLite cannot create even this database, the store comes back closed and
// still serves reads and sets from entries_.
std::unique_ptr<Store> Store::OpenInMemory() {
    std::unique_ptr<Store> store(new Store());
    std::string why;
    if (store->Connect(":memory:", why) != OpenStatus::Ok)
        spdlog::error("store: cannot create an in-memory database: {}; changes will not be saved", why);
    return store;
}

// After an explicit Close() this does nothing more, since db_ is null by then.
Store::~Store() { Close(); }

// Every return other than Ok leaves the store disconnected, with the reason in `why`. The order
// matters: the file is checked first, then identified, and only then are its journal mode and
// contents touched.
Store::OpenStatus Store::Connect(const std::string& target, std::string& why) {
    // Open may call this twice on one object, so whatever a first attempt loaded must go.
    Disconnect();
    entries_.clear();
    dirty_.clear();
    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // `message` is a std::string by value, so text from sqlite3_errmsg is copied before Disconnect
    // frees the connection that owns it.
    auto fail = [&](int code, std::string message) {
        why = std::move(message);
        Disconnect();
        return IsCorruption(code) ? OpenStatus::Unusable : OpenStatus::Failed;
    };
    // SQLite usually hands back a handle even when opening fails, and fail() closes it. Without a
    // handle, only the generic text for the code is available.
    if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyMs);

    {
        // Rows that break the table's checks are the loader's to skip one by one; only damage to
        // the file itself makes the store unusable.
        if (int r = sqlite3_exec(db_, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
            r != SQLITE_OK)
            return fail(r, sqlite3_errmsg(db_));
        Query q(db_, "PRAGMA integrity_check(100)");
        std::string damage;
        while (q.Next()) {
            std::string line = q.Text(0);
            // Keeps the first line that reports real damage and reads on to the end. A sound file
            // gives the single line "ok", which leaves `damage` empty.
            if (line != "ok" && !IsRowFault(line) && damage.empty()) damage = std::move(line);
        }
        // A file that is no database at all ends up here with an error code rather than a line of
        // findings, and fail() sorts it into Unusable or Failed.
        if (!q.ok()) return fail(q.rc(), q.error());
        if (int r = sqlite3_exec(db_, "PRAGMA ignore_check_constraints=OFF", nullptr, nullptr, nullptr);
            r != SQLITE_OK)
            return fail(r, sqlite3_errmsg(db_));
        if (!damage.empty()) {
            why = "integrity check failed: " + damage;
            Disconnect();
            return OpenStatus::Unusable;
        }
    }

    auto pragmaInt = [&](const char* sql, long long& out) {
        Query q(db_, sql);
        // A query that ends without a row has rc() SQLITE_OK; it is turned into an error so that
        // the caller does not take the untouched zero in `out` for an answer.
        if (!q.Next()) return q.rc() == SQLITE_OK ? SQLITE_ERROR : q.rc();
        out = q.Int(0);
        return SQLITE_OK;
    };
    long long objects = 0, appId = 0, version = 0;
    if (int r = pragmaInt("SELECT count(*) FROM sqlite_master", objects); r != SQLITE_OK)
        return fail(r, sqlite3_errmsg(db_));
    if (int r = pragmaInt("PRAGMA application_id", appId); r != SQLITE_OK)
        return fail(r, sqlite3_errmsg(db_));
    if (int r = pragmaInt("PRAGMA user_version", version); r != SQLITE_OK)
        return fail(r, sqlite3_errmsg(db_));

    // All three are zero only for a new or blank file. A foreign database with three tables and no
    // ids has objects == 3, so it goes to the schema check below and is not written to.
    if (objects == 0 && appId == 0 && version == 0) {
        // The table and both header numbers are committed together. A process killed halfway
        // leaves a file that is still blank and is set up at the next start, not a table without
        // an id that would be taken for foreign.
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                                   "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT";
        if (int r = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr); r != SQLITE_OK)
            return fail(r, sqlite3_errmsg(db_));
    } else {
        std::vector<std::string> columns;
        {
            // Gives no rows when there is no kv table, so `columns` stays empty and fails the
            // comparison.
            Query q(db_, "SELECT name FROM pragma_table_info('kv') ORDER BY cid");
            while (q.Next()) columns.push_back(q.Text(0));
            if (!q.ok()) return fail(q.rc(), q.error());
        }
        const std::vector<std::string> expected{"key", "type", "value"};
        // Tested before the columns, since a newer schema may well have others. With
        // kSchemaVersion 1, our id with version 2 is Newer and left alone; our id with version 0,
        // or with version 1 and different columns, is Unusable.
        if (appId == kApplicationId && version > kSchemaVersion) {
            why = "schema version " + std::to_string(version) + ", this game reads " +
                  std::to_string(kSchemaVersion);
            // Closing must not fold its write-ahead log into it either: the file is not ours to write.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            Disconnect();
            return OpenStatus::Newer;
        }
        if (appId != kApplicationId || version != kSchemaVersion || columns != expected) {
            why = "wrong schema: application id " + std::to_string(appId) + ", version " +
                  std::to_string(version) + ", " + std::to_string(columns.size()) + " key-value columns";
            Disconnect();
            return OpenStatus::Unusable;
        }
    }

    // Only now that the file is known to be ours: switching the journal mode rewrites its header.
    {
        Query q(db_, "PRAGMA journal_mode=WAL");
        if (!q.Next()) return fail(q.rc(), q.error());
        std::string mode = q.Text(0);
        if (mode != "wal" && !path_.empty())
            spdlog::warn("store: {} cannot use a write-ahead log here (journal mode {})", target, mode);
    }
    // In WAL mode NORMAL still survives a killed process (the OS keeps what was written); only a
    // power cut can lose the last frames, and never half of one.
    if (int r = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); r != SQLITE_OK)
        return fail(r, sqlite3_errmsg(db_));
    // Prepare and LoadRows disconnect and set `why` themselves, so their status is passed on as it
    // is. Both still run under the opening busy timeout.
    if (OpenStatus s = Prepare(why); s != OpenStatus::Ok) return s;
    if (OpenStatus s = LoadRows(why); s != OpenStatus::Ok) return s;
    // A frame never waits for a lock: if another process holds it, the frame's changes stay
    // pending and the next frame tries again.
    sqlite3_busy_timeout(db_, 0);
    return OpenStatus::Ok;
}

// Prepares once the statements that each commit reuses. If one fails, Disconnect finalizes those
// already made; the others are still null, which sqlite3_finalize ignores.
Store::OpenStatus Store::Prepare(std::string& why) {
    struct Item {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    for (Item item :
         {Item{&begin_, "BEGIN IMMEDIATE"}, Item{&commit_, "COMMIT"}, Item{&rollback_, "ROLLBACK"},
          Item{&upsert_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)"},
          Item{&delete_, "DELETE FROM kv WHERE key = ?1"}, Item{&deleteAll_, "DELETE FROM kv"}}) {
        if (int rc = sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr);
            rc != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            Disconnect();
            return IsCorruption(rc) ? OpenStatus::Unusable : OpenStatus::Failed;
        }
    }
    return OpenStatus::Ok;
}

Store::OpenStatus Store::LoadRows(std::string& why) {
    Query q(db_, "SELECT key, type, value FROM kv");
    int skipped = 0;
    while (q.Next()) {
        sqlite3_stmt* s = q.stmt();
        // The storage classes are read before any value, because fetching a column as another type
        // can convert it and leave its reported class undefined.
        const int keyClass = sqlite3_column_type(s, 0);
        const int typeClass = sqlite3_column_type(s, 1);
        const int valueClass = sqlite3_column_type(s, 2);
        const long long type = sqlite3_column_int64(s, 1);
        std::string key = q.Text(0);
        // Only what this store writes is read back; anything else would load as an invented value.
        bool readable = (keyClass == SQLITE_BLOB || keyClass == SQLITE_TEXT) && typeClass == SQLITE_INTEGER;
        // The value's class must fit the row's type. Type 0 holding the text "5" is skipped rather
        // than parsed, so GetInt gives its default. A float may also be stored as a whole number
        // or as NULL, and strings, which WritePending binds as blobs, are accepted as text too.
        if (readable && type == kInt)
            readable = valueClass == SQLITE_INTEGER;
        else if (readable && type == kFloat)
            readable =
                valueClass == SQLITE_FLOAT || valueClass == SQLITE_INTEGER || valueClass == SQLITE_NULL;
        else if (readable && type == kString)
            readable = valueClass == SQLITE_TEXT || valueClass == SQLITE_BLOB;
        else
            readable = false;
        if (!readable) {
            // The row stays in the file: a set of the same key replaces it, and nothing else is lost.
            spdlog::warn(
                "store: {}: skipped the row \"{}\" (type {} holding {}): the game cannot read it; the key "
                "reads as unset",
                DisplayName(path_), Printable(key),
                typeClass == SQLITE_INTEGER ? std::to_string(type) : std::string("not a number"),
                StorageClass(valueClass));
            ++skipped;
            continue;
        }
        switch (type) {
            case kInt: {
                long long v = sqlite3_column_int64(s, 2);
                // Clamped because SQLite integers have 64 bits: a stored 3000000000 loads as
                // 2147483647 instead of wrapping to a negative number. The entry is not marked
                // dirty, so the file keeps its own value until the key is set.
                entries_[std::move(key)].committed.emplace(
                    static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)));
                break;
            }
            case kFloat:
                // SQLite keeps no NaN: it is written as NULL and read back as NaN.
                entries_[std::move(key)].committed.emplace(
                    valueClass == SQLITE_NULL ? std::nanf("")
                                              : static_cast<float>(sqlite3_column_double(s, 2)));
                break;
            default:
                entries_[std::move(key)].committed.emplace(q.Text(2));
                break;
        }
    }
    // A single skipped row already has its own line above, so the total is logged only from two
    // on.
    if (skipped > 1)
        spdlog::warn("store: {}: {} rows could not be read and were skipped", DisplayName(path_), skipped);
    // Next() also returns false on an error, so a read that broke off midway is told from a
    // complete one only here. The text and code are copied before Disconnect.
    if (!q.ok()) {
        why = q.error();
        int rc = q.rc();
        Disconnect();
        return IsCorruption(rc) ? OpenStatus::Unusable : OpenStatus::Failed;
    }
    return OpenStatus::Ok;
}

// Leaves entries_, dirty_ and pendingClear_ alone, which is what lets reads go on after Close().
// Nulling the pointers makes a second call harmless.
void Store::Disconnect() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // close_v2 is needed because a Query in Connect or LoadRows can still hold a statement at this
    // point; SQLite then frees the connection when that statement is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// This frame's change wins, then a pending DeleteAll hides the rest, then the committed value
// counts. With a=1 and b=2 committed, DeleteAll() and SetInt("a", 5) make a read as 5 and b as
// missing. The pointer leads into entries_, so the getters copy from it at once.
const Store::Value* Store::Find(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    const Entry& e = it->second;
    if (!e.dirty && pendingClear_) return nullptr;
    const std::optional<Value>& v = e.dirty ? e.pending : e.committed;
    return v ? &*v : nullptr;
}

int Store::GetInt(std::string_view key, int def) const {
    const Value* v = Find(key);
    // get_if gives null for another type, so nothing is converted: after SetFloat("x", 3),
    // GetInt("x", 7) returns 7.
    const int* p = v ? std::get_if<int>(v) : nullptr;
    return p ? *p : def;
}

float Store::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    const float* p = v ? std::get_if<float>(v) : nullptr;
    return p ? *p : def;
}

std::string Store::GetString(std::string_view key, std::string_view def) const {
    const Value* v = Find(key);
    const std::string* p = v ? std::get_if<std::string>(v) : nullptr;
    return p ? *p : std::string(def);
}

bool Store::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// All sets and deletes come through here; nullopt means delete. The change is recorded in memory
// even when the store is closed, with one warning per store.
void Store::Put(std::string_view key, std::optional<Value> value) {
    if (!db_ && !warnedClosed_) {
        spdlog::warn("store: {} is closed; changes made now are kept in memory only", DisplayName(path_));
        warnedClosed_ = true;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (!value) return;  // deleting what was never there
        it = entries_.emplace(std::string(key), Entry{}).first;
    }
    Entry& e = it->second;
    // Under a pending DeleteAll a clean entry already reads as missing, so only a delete changes
    // nothing. If 5 is committed, DeleteAll() followed by SetInt of 5 must be recorded, or the
    // clear would remove the key for good. NaN never equals itself, so setting it always counts as
    // a change.
    if (!e.dirty) {
        // Menus write the same cash value every frame; a set that changes nothing costs no transaction.
        const bool unchanged = pendingClear_ ? !value : e.committed == value;
        if (unchanged) return;
        e.dirty = true;
        // Added only when `dirty` turns true, so an entry is listed once however often it is set;
        // later sets in the frame just replace `pending`, and the last one is written.
        dirty_.push_back(&*it);
    }
    e.pending = std::move(value);
}

void Store::SetInt(std::string_view key, int value) { Put(key, Value(value)); }
void Store::SetFloat(std::string_view key, float value) { Put(key, Value(value)); }
void Store::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::in_place_type<std::string>, value));
}
void Store::DeleteKey(std::string_view key) { Put(key, std::nullopt); }

// Changes made earlier in the frame are dropped, as the clear overrules them. The dirty flags must
// be reset along with the list, or a later Put would not list the entry again and its value would
// not be written.
void Store::DeleteAll() {
    for (EntryMap::value_type* d : dirty_) {
        d->second.dirty = false;
        d->second.pending.reset();
    }
    dirty_.clear();
    pendingClear_ = !entries_.empty();
}

int Store::AddBeforeCommit(std::function<void()> hook) {
    // Ids only grow and hooks_ is ordered by id, which is what makes hooks run in the order they
    // were added.
    int id = nextHookId_++;
    hooks_.emplace(id, Hook{std::move(hook)});
    return id;
}

void Store::RemoveBeforeCommit(int id) {
    auto it = hooks_.find(id);
    if (it == hooks_.end()) return;
    // A hook may remove itself (or another) while the hooks run; erase only once they are done.
    if (committing_)
        it->second.removed = true;
    else
        hooks_.erase(it);
}

void Store::RunBeforeCommit() {
    const int last = nextHookId_ - 1;  // hooks added by a hook wait for the next commit
    // A hook may add hooks during the loop because inserting into a std::map keeps iterators
    // valid. If nextHookId_ is 4, `last` is 3, and a hook added now gets id 4 and ends the loop.
    for (auto it = hooks_.begin(); it != hooks_.end() && it->first <= last; ++it) {
        if (it->second.removed || !it->second.fn) continue;
        // An exception must not escape: it would skip the remaining hooks and leave committing_
        // set, after which every CommitFrame() would return false.
        try {
            it->second.fn();
        } catch (const std::exception& e) {
            spdlog::error("store: a before-commit hook failed: {}", e.what());
        } catch (...) {
            spdlog::error("store: a before-commit hook failed");
        }
    }
    std::erase_if(hooks_, [](const auto& entry) { return entry.second.removed; });
}

bool Store::WritePending(std::string& why) {
    // The error text is taken before the reset, and the reset is needed on success and failure
    // alike so that the statement can be bound and run again.
    auto step = [&](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) why = sqlite3_errmsg(db_);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    };
    // BEGIN IMMEDIATE takes the write lock at once, so a busy database is noticed here, before any
    // row has been written and with nothing to roll back.
    if (!step(begin_)) return false;
    // The clear goes before the rows, so values set after DeleteAll() survive it. From here on the
    // first failure skips the remaining steps.
    bool ok = !pendingClear_ || step(deleteAll_);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const std::string& key = (*it)->first;
        const std::optional<Value>& pending = (*it)->second.pending;
        if (!pending) {
            // SQLITE_STATIC makes no copy; that holds because the key lives in entries_ and
            // nothing changes it before the step below.
            sqlite3_bind_blob64(delete_, 1, key.data(), key.size(), SQLITE_STATIC);
            ok = step(delete_);
            continue;
        }
        const Value& v = *pending;
        sqlite3_bind_blob64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(v.index()));
        if (const int* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            // A float widens to double exactly, so the cast in LoadRows gives back the same float.
            if (std::isnan(*f))
                sqlite3_bind_null(upsert_, 3);
            else
                sqlite3_bind_double(upsert_, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(v);
            // data() is not null even for an empty string, so it is stored as a zero-length blob
            // and not as NULL, which LoadRows would refuse for a string.
            sqlite3_bind_blob64(upsert_, 3, s.data(), s.size(), SQLITE_STATIC);
        }
        ok = step(upsert_);
    }
    if (ok) ok = step(commit_);
    // After some errors, such as a full disk, SQLite may have rolled back by itself; autocommit is
    // then on again and a ROLLBACK would only fail. `why` is saved because a failing rollback
    // would overwrite the real reason.
    if (!ok && !sqlite3_get_autocommit(db_)) {
        std::string keep = why;
        step(rollback_);
        why = keep;
    }
    return ok;
}

// The frame is on disk: its changes become the committed state, and keys that are gone are dropped.
void Store::ApplyCommitted() {
    // Follows the order of the SQL: first everything is cleared, then the dirty values are put on
    // top. `dropped` spares a walk over the whole map in frames that removed nothing.
    bool dropped = pendingClear_;
    if (pendingClear_)
        for (auto& entry : entries_) entry.second.committed.reset();
    for (EntryMap::value_type* d : dirty_) {
        Entry& e = d->second;
        e.committed = std::move(e.pending);
        // Moving from an optional leaves it holding an emptied value, so it has to be reset
        // explicitly.
        e.pending.reset();
        e.dirty = false;
        dropped = dropped || !e.committed;
    }
    // Cleared before the erase below, so no pointer to a removed entry is left in the list.
    dirty_.clear();
    pendingClear_ = false;
    if (dropped) std::erase_if(entries_, [](const auto& entry) { return !entry.second.committed; });
}

bool Store::CommitFrame() {
    if (committing_) return false;  // a hook asked for a commit while we are committing
    committing_ = true;
    // Runs before HasPending() is asked, so what the hooks write joins this transaction, even in a
    // frame that had no changes until then.
    RunBeforeCommit();
    bool ok = true;
    if (HasPending()) {
        std::string why = "the database is closed";
        // A pending DeleteAll counts as one change, however many keys it removes.
        size_t count = dirty_.size() + (pendingClear_ ? 1 : 0);
        if (db_ && WritePending(why)) {
            if (failedCommits_ > 0)
                spdlog::info("store: saved {} again after {} failed attempts", DisplayName(path_),
                             failedCommits_);
            failedCommits_ = 0;
            lastError_.clear();
            ApplyCommitted();
        } else {
            ok = false;
            // A full disk fails every frame: say it once, and again only if the reason changes.
            if (db_ && (failedCommits_ == 0 || why != lastError_))
                spdlog::error(
                    "store: could not save {} changes to {}: {}; keeping them to try again next frame", count,
                    DisplayName(path_), why);
            ++failedCommits_;
            // Compared with the next failure's reason: a disk that stays full for a hundred frames
            // is logged once, and a lock error after that is logged anew.
            lastError_ = why;
        }
    }
    committing_ = false;
    return ok;
}

bool Store::Close() {
    // Already closed: no further attempt is made, and the result only says whether changes were
    // left unsaved.
    if (!db_) return !HasPending();
    sqlite3_busy_timeout(db_, kCloseBusyMs);
    bool ok = CommitFrame();
    if (!ok)
        spdlog::error("store: closing {} with {} changes that could not be saved: {}", DisplayName(path_),
                      dirty_.size() + (pendingClear_ ? 1 : 0), lastError_);
    // Disconnects even if the commit failed; the unsaved changes stay in entries_ and can still be
    // read.
    Disconnect();
    return ok;
}

}  // namespace platform
