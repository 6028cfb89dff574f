/*
 * Pins down how Store reads, writes, deletes and commits key-value data. A change first stays
 * pending in memory, where reads already see it, and reaches the database when CommitFrame
 * succeeds or the store closes. The tests look at both sides: the store's own getters, and RawDb,
 * a second connection that sees just what was committed. Behaviour that must hold in memory and on
 * disk goes through InAllPhases, which repeats one check before the commit, after it and after
 * reopening.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "platform/store/Store.h"
#include "tests/platform/store/TestSupport.h"

using platform::Store;
using namespace storetest;

namespace {

// Gives the caller ownership of the opened store. It uses EXPECT because the ASSERT macros return
// without a value and so do not compile in a function that returns one. A non-empty movedAside
// counts as a failure even though the open itself succeeded.
std::unique_ptr<Store> OpenAt(const fs::path& p) {
    auto r = Store::Open(p);
    EXPECT_TRUE(r) << r.error;
    EXPECT_TRUE(r.movedAside.empty()) << "a good database was moved aside to " << r.movedAside;
    return std::move(r.store);
}

// Runs `check` on what the game would read now (pending), after the frame's commit, and after a
// restart, so every behaviour is seen in memory and on disk alike.
void InAllPhases(const fs::path& db, const std::function<void(Store&)>& change,
                 const std::function<void(Store&, const char* phase)>& check) {
    {
        auto store = OpenAt(db);
        change(*store);
        // The check runs three times in all, so it must only read; a write in it would leave
        // changes for the next phase.
        check(*store, "pending");
        EXPECT_TRUE(store->CommitFrame());
        EXPECT_FALSE(store->HasPending());
        check(*store, "committed");
    }
    auto reopened = OpenAt(db);
    check(*reopened, "reopened");
}

// Compares representations, since == calls -0.0f equal to 0.0f and a NaN unequal to itself.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// One way of writing key k and what the getters must then return. A getter of another type has to
// give its default, so for SetInt("k", 42) the row expects 42, 2.5f and "dflt".
struct TypeCase {
    const char* name;
    std::function<void(Store&)> set;
    bool has;
    int asInt;
    float asFloat;
    std::string asString;
};

TEST(Store, ReadsGiveTheStoredValueOnlyForItsOwnTypeAndTheDefaultOtherwise) {
    // The defaults differ from every value stored in the table, so a default cannot be mistaken
    // for a stored value.
    const int di = -7;
    const float df = 2.5f;
    const std::string ds = "dflt";
    const TypeCase cases[] = {
        {"missing", [](Store&) {}, false, di, df, ds},
        {"int", [](Store& s) { s.SetInt("k", 42); }, true, 42, df, ds},
        {"int zero is a value", [](Store& s) { s.SetInt("k", 0); }, true, 0, df, ds},
        {"float", [](Store& s) { s.SetFloat("k", 1.25f); }, true, di, 1.25f, ds},
        {"string", [](Store& s) { s.SetString("k", "x"); }, true, di, df, "x"},
        {"empty string is a value", [](Store& s) { s.SetString("k", ""); }, true, di, df, ""},
        {"digits are not an int", [](Store& s) { s.SetString("k", "12"); }, true, di, df, "12"},
        {"whole float is not an int", [](Store& s) { s.SetFloat("k", 3.0f); }, true, di, 3.0f, ds},
        {"set changes the type",
         [](Store& s) {
             s.SetInt("k", 5);
             s.SetString("k", "five");
         },
         true, di, df, "five"},
        {"deleted",
         [](Store& s) {
             s.SetInt("k", 5);
             s.DeleteKey("k");
         },
         false, di, df, ds},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        InAllPhases(dir / "profile.db", c.set, [&](Store& s, const char* phase) {
            SCOPED_TRACE(phase);
            EXPECT_EQ(s.HasKey("k"), c.has);
            EXPECT_EQ(s.GetInt("k", di), c.asInt);
            EXPECT_TRUE(SameBits(s.GetFloat("k", df), c.asFloat));
            EXPECT_EQ(s.GetString("k", ds), c.asString);
        });
    }
}

TEST(Store, ExtremeValuesSurviveARestartBitForBit) {
    const std::vector<int> ints{INT_MIN, INT_MAX, -1, 1};
    // Covers negative zero, both infinities, the smallest normal and the smallest denormal, which
    // a round trip through text or a flush to zero could change.
    const std::vector<float> floats{-0.0f,        INFINITY, -INFINITY,   FLT_MIN,
                                    FLT_TRUE_MIN, FLT_MAX,  3.14159274f, 0.1f};
    // The explicit length 10 keeps the part after the nul, which the constructor from a plain
    // literal would cut off. The fourth string is 1 MiB long.
    const std::vector<std::string> strings{std::string("nul\0inside", 10), "\xff\xfe\x80 not utf-8",
                                           "line\nbreak\r\ttab", std::string(1 << 20, 'z'),
                                           "'; DROP TABLE kv; --"};
    TempDir dir;
    InAllPhases(
        dir / "profile.db",
        [&](Store& s) {
            for (size_t i = 0; i < ints.size(); ++i) s.SetInt("i" + std::to_string(i), ints[i]);
            for (size_t i = 0; i < floats.size(); ++i) s.SetFloat("f" + std::to_string(i), floats[i]);
            for (size_t i = 0; i < strings.size(); ++i) s.SetString("s" + std::to_string(i), strings[i]);
            // NaN is kept out of the list because it is checked with isnan and its exact bits are
            // not compared. SQLite stores a bound NaN as NULL, which makes this a case of its own.
            s.SetFloat("nan", NAN);
        },
        [&](Store& s, const char* phase) {
            SCOPED_TRACE(phase);
            for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s.GetInt("i" + std::to_string(i)), ints[i]);
            for (size_t i = 0; i < floats.size(); ++i)
                EXPECT_TRUE(SameBits(s.GetFloat("f" + std::to_string(i), 9), floats[i])) << floats[i];
            for (size_t i = 0; i < strings.size(); ++i)
                EXPECT_EQ(s.GetString("s" + std::to_string(i)), strings[i]) << "string " << i;
            EXPECT_TRUE(std::isnan(s.GetFloat("nan", 9)));
        });
}

TEST(Store, KeysAreByteExactAndNeverReachTheSqlText) {
    // Several keys differ by a single case, space or byte after a nul, and others hold quotes, SQL
    // or wildcards, so folding, trimming, cutting or pasting a key into a statement would show up.
    const std::vector<std::string> keys{"cash",
                                        "Cash",
                                        "cash ",
                                        " cash",
                                        "",
                                        "'",
                                        "\"",
                                        "a'b\"c",
                                        "semi;colon",
                                        "'; DROP TABLE kv; --",
                                        "\"); DELETE FROM kv; --",
                                        "%",
                                        "_",
                                        "cash%",
                                        "ünïcødé",
                                        "日本語",
                                        std::string("nul\0x", 5),
                                        std::string("nul\0y", 5),
                                        "\xff\xfe",
                                        "Purcahsed",
                                        "DailogBox :",
                                        "Ineventory Pick "};
    TempDir dir;
    const fs::path db = dir / "profile.db";
    InAllPhases(
        db,
        [&](Store& s) {
            // Key number i gets the value i + 100, so cash holds 100 and Cash 101, and two keys
            // that were merged would show the wrong number.
            for (size_t i = 0; i < keys.size(); ++i) s.SetInt(keys[i], static_cast<int>(i) + 100);
        },
        [&](Store& s, const char* phase) {
            SCOPED_TRACE(phase);
            for (size_t i = 0; i < keys.size(); ++i) {
                EXPECT_TRUE(s.HasKey(keys[i])) << "key #" << i;
                EXPECT_EQ(s.GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;
            }
            EXPECT_FALSE(s.HasKey("CASH"));
            EXPECT_FALSE(s.HasKey(std::string("nul\0", 4)));
            EXPECT_FALSE(s.HasKey("nul"));
        });
    RawDb raw(db);
    // The count catches what the lookups cannot: extra rows left by a key that was stored in two
    // forms.
    EXPECT_EQ(raw.One("SELECT count(*) FROM kv"), std::to_string(keys.size()));
}

struct DeleteCase {
    const char* name;
    std::function<void(Store&)> ops;
    std::vector<std::string> present;  // of a, b, c, d after the ops
    int a;                             // GetInt("a", -1) after the ops
};

TEST(Store, DeletesAndSetsOfOneFrameApplyInTheOrderTheyWereMade) {
    const DeleteCase cases[] = {
        {"delete one", [](Store& s) { s.DeleteKey("a"); }, {"b", "c"}, -1},
        {"delete then set",
         [](Store& s) {
             s.DeleteKey("a");
             // Both calls concern one key in one frame. The later set must win, or the commit
             // would remove the row that reads already show as 5.
             s.SetInt("a", 5);
         },
         {"a", "b", "c"},
         5},
        {"set then delete",
         [](Store& s) {
             s.SetInt("a", 5);
             s.DeleteKey("a");
         },
         {"b", "c"},
         -1},
        {"delete a missing key", [](Store& s) { s.DeleteKey("d"); }, {"a", "b", "c"}, 1},
        {"delete all", [](Store& s) { s.DeleteAll(); }, {}, -1},
        {"delete all then set",
         [](Store& s) {
             s.DeleteAll();
             s.SetInt("d", 4);
         },
         {"d"},
         -1},
        {"set then delete all",
         [](Store& s) {
             s.SetInt("d", 4);
             s.DeleteAll();
         },
         {},
         -1},
        {"delete all then set a committed value again",
         [](Store& s) {
             s.DeleteAll();
             // The value equals the one on disk, but the pending delete-all will remove that row.
             // Skipping this set as unchanged would lose a.
             s.SetInt("a", 1);
         },
         {"a"},
         1},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path db = dir / "profile.db";
        {
            // The starting rows are committed and the store closed first, so the operations act on
            // data from disk and not on pending writes.
            auto s = OpenAt(db);
            s->SetInt("a", 1);
            s->SetString("b", "x");
            s->SetFloat("c", 2);
            ASSERT_TRUE(s->CommitFrame());
        }
        InAllPhases(db, c.ops, [&](Store& s, const char* phase) {
            SCOPED_TRACE(phase);
            for (const char* k : {"a", "b", "c", "d"}) {
                bool expected = std::find(c.present.begin(), c.present.end(), k) != c.present.end();
                EXPECT_EQ(s.HasKey(k), expected) << k;
            }
            EXPECT_EQ(s.GetInt("a", -1), c.a);
        });
        RawDb raw(db);
        EXPECT_EQ(raw.One("SELECT count(*) FROM kv"), std::to_string(c.present.size()));
    }
}

TEST(Store, KeysDeletedInOneFrameCanComeBackInALaterOne) {
    TempDir dir;
    const fs::path db = dir / "profile.db";
    auto s = OpenAt(db);
    RawDb raw(db);
    // Renders the table as one string ordered by key, such as "a=1,b=2". With no rows group_concat
    // yields NULL, which is expected to come back as an empty string.
    auto onDisk = [&] {
        return raw.One(
            "SELECT group_concat(k, ',') FROM (SELECT CAST(key AS TEXT) || '=' || value AS k"
            " FROM kv ORDER BY key)");
    };
    // Frames build on each other: the third puts back the a that the second deleted, and the last
    // ends with a = 6 alone because its second DeleteAll also drops the c set just before it.
    struct Frame {
        std::function<void(Store&)> ops;
        std::string expected;  // the table after the frame's commit ("" when empty)
    } frames[] = {
        {[](Store& st) { st.SetInt("a", 1), st.SetInt("b", 2); }, "a=1,b=2"},
        {[](Store& st) { st.DeleteKey("a"); }, "b=2"},
        {[](Store& st) { st.SetInt("a", 3); }, "a=3,b=2"},
        {[](Store& st) { st.DeleteAll(); }, ""},
        {[](Store& st) { st.SetInt("b", 4); }, "b=4"},
        {[](Store& st) { st.DeleteKey("b"), st.SetInt("b", 4); }, "b=4"},
        {[](Store& st) { st.DeleteAll(), st.SetInt("c", 5), st.DeleteAll(), st.SetInt("a", 6); }, "a=6"},
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(++n));
        f.ops(*s);
        ASSERT_TRUE(s->CommitFrame());
        EXPECT_EQ(onDisk(), f.expected);
        for (const char* k : {"a", "b", "c"})
            EXPECT_EQ(s->HasKey(k), f.expected.find(std::string(k) + "=") != std::string::npos) << k;
    }
    s->Close();
    auto reopened = OpenAt(db);
    EXPECT_EQ(reopened->GetInt("a"), 6);
    EXPECT_FALSE(reopened->HasKey("b"));
}

TEST(Store, PendingValuesAreReadBackButReachTheDiskOnlyAtTheFrameCommit) {
    TempDir dir;
    const fs::path db = dir / "profile.db";
    auto s = OpenAt(db);
    RawDb raw(db);
    for (int frame = 1; frame <= 3; ++frame) {
        s->SetInt("cash", frame * 100);
        // Overwrites the value within the frame. In frame 2 reads now give 201 while the disk
        // still holds 101 from frame 1, and the 200 is not saved.
        s->SetInt("cash", frame * 100 + 1);
        EXPECT_EQ(s->GetInt("cash"), frame * 100 + 1);
        EXPECT_TRUE(s->HasPending());
        std::string onDisk = raw.One("SELECT value FROM kv WHERE key = CAST('cash' AS BLOB)");
        EXPECT_EQ(onDisk, frame == 1 ? "<no row>" : std::to_string((frame - 1) * 100 + 1));
        EXPECT_TRUE(s->CommitFrame());
        EXPECT_EQ(raw.One("SELECT value FROM kv WHERE key = CAST('cash' AS BLOB)"),
                  std::to_string(frame * 100 + 1));
    }
}

TEST(Store, AFrameThatChangesNothingCommitsNothing) {
    auto s = Store::OpenInMemory();
    s->SetInt("cash", 250);
    s->SetString("name", "Freind");
    ASSERT_TRUE(s->CommitFrame());
    // The menus write the values they show every frame; those frames have nothing to save.
    s->SetInt("cash", 250);
    s->SetString("name", "Freind");
    s->DeleteKey("never set");
    // Setting a value equal to the committed one, or deleting a key that does not exist, leaves
    // nothing pending.
    EXPECT_FALSE(s->HasPending());
    EXPECT_TRUE(s->CommitFrame());
    s->SetInt("cash", 251);
    EXPECT_TRUE(s->HasPending());
}

TEST(Store, ClosingOrDestroyingTheStoreSavesTheFrameInProgress) {
    for (bool explicitClose : {true, false}) {
        SCOPED_TRACE(explicitClose ? "Close()" : "destructor");
        TempDir dir;
        const fs::path db = dir / "profile.db";
        // Declared outside the block because in the destructor case the hook runs as the block
        // ends.
        int hookRuns = 0;
        {
            auto s = OpenAt(db);
            s->SetInt("cash", 7);
            s->AddBeforeCommit([&] {
                ++hookRuns;
                // Written while the store is closing, so it reaches the disk only if the hooks run
                // before the last commit is made.
                s->SetString("item", "owned");
            });
            if (explicitClose) {
                EXPECT_TRUE(s->Close());
                EXPECT_FALSE(s->IsOpen());
                EXPECT_EQ(s->GetInt("cash"), 7);  // reads still work after closing
            }
        }
        // After an explicit Close the destructor still runs, and it must not run the hooks a
        // second time.
        EXPECT_EQ(hookRuns, 1);
        RawDb raw(db);
        EXPECT_EQ(raw.One("SELECT value FROM kv WHERE key = CAST('cash' AS BLOB)"), "7");
        EXPECT_EQ(raw.One("SELECT value FROM kv WHERE key = CAST('item' AS BLOB)"), "owned");
    }
}

TEST(Store, BeforeCommitHooksWriteIntoTheSameFrame) {
    TempDir dir;
    const fs::path db = dir / "profile.db";
    // Declared before the store: closing it runs the hooks one last time.
    std::vector<std::string> calls;
    int frame = 0;
    auto s = OpenAt(db);
    s->AddBeforeCommit([&] {
        calls.push_back("catalogue");
        s->SetInt("catalogue", frame);
    });
    // Declared before the hook is added, because the lambda captures the variable that receives
    // its own id.
    int once = 0;
    once = s->AddBeforeCommit([&] {
        calls.push_back("once");
        // The hook list changes while it is being run: this hook takes itself out and adds
        // another, which gets its first turn at the next commit.
        s->RemoveBeforeCommit(once);
        s->AddBeforeCommit([&] { calls.push_back("added by a hook"); });
    });
    s->AddBeforeCommit([&] {
        calls.push_back("throws");
        // The exception must stay inside the commit: it is logged, later hooks still run and the
        // frame is saved.
        throw std::runtime_error("bad record");
    });
    int gone = s->AddBeforeCommit([&] { calls.push_back("removed"); });
    s->RemoveBeforeCommit(gone);

    RawDb raw(db);
    LogCapture log;
    for (frame = 1; frame <= 2; ++frame) {
        s->SetInt("cash", frame * 10);
        ASSERT_TRUE(s->CommitFrame());
        EXPECT_EQ(raw.One("SELECT value FROM kv WHERE key = CAST('catalogue' AS BLOB)"),
                  std::to_string(frame));
        EXPECT_EQ(raw.One("SELECT value FROM kv WHERE key = CAST('cash' AS BLOB)"),
                  std::to_string(frame * 10));
    }
    // A frame with nothing else to save still gives the hooks their turn.
    frame = 3;
    ASSERT_TRUE(s->CommitFrame());
    EXPECT_EQ(raw.One("SELECT value FROM kv WHERE key = CAST('catalogue' AS BLOB)"), "3");

    // One row per commit. The added hook comes last because it was registered after the throwing
    // one, and "removed" is absent as it was taken out before the first commit.
    const std::vector<std::string> expected{"catalogue", "once",   "throws",
                                            "catalogue", "throws", "added by a hook",
                                            "catalogue", "throws", "added by a hook"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(log.Count("error", {"bad record"}), 3);
}

struct Blocker {
    const char* name;
    const char* block;    // run on a second connection to make the next commit fail
    const char* release;  // undoes it
};

TEST(Store, AFailedCommitKeepsTheWholeFrameForTheNextTryAndWritesNothingOfIt) {
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store cannot start writing. The
    // trigger lets the transaction begin and fails it at one key, which tests the rollback.
    const Blocker blockers[] = {
        {"another writer holds the lock", "BEGIN IMMEDIATE", "ROLLBACK"},
        // Fails the second write of the frame, the way a full disk fails a write half-way.
        {"a write fails half-way",
         "CREATE TRIGGER full BEFORE INSERT ON kv WHEN NEW.key = CAST('poison' AS BLOB)"
         " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
         "DROP TRIGGER full"},
    };
    for (const Blocker& b : blockers) {
        SCOPED_TRACE(b.name);
        TempDir dir;
        const fs::path db = dir / "profile.db";
        auto s = OpenAt(db);
        s->SetInt("cash", 1);
        ASSERT_TRUE(s->CommitFrame());

        RawDb raw(db);
        ASSERT_TRUE(raw.Exec(b.block)) << raw.lastError;
        LogCapture log;
        s->SetInt("cash", 2);
        s->SetInt("aaa", 3);
        s->SetInt("poison", 4);
        s->SetInt("zzz", 5);
        for (int attempt = 0; attempt < 3; ++attempt) {
            // A retry needs no new writes: the frame stays pending and can be committed again.
            EXPECT_FALSE(s->CommitFrame());
            EXPECT_TRUE(s->HasPending());
            EXPECT_FALSE(s->lastError().empty());
        }
        EXPECT_EQ(s->GetInt("cash"), 2);
        EXPECT_EQ(s->GetInt("poison"), 4);
        EXPECT_EQ(log.Count("error", {"could not save", db.string()}), 1) << "logged once, not every frame";

        ASSERT_TRUE(raw.Exec(b.release)) << raw.lastError;
        // Read before the next try. With the trigger, aaa or zzz here would mean that part of the
        // failed frame was left behind.
        EXPECT_EQ(raw.One("SELECT group_concat(CAST(key AS TEXT) || '=' || value) FROM kv"), "cash=1");
        EXPECT_TRUE(s->CommitFrame());
        EXPECT_FALSE(s->HasPending());
        EXPECT_TRUE(s->lastError().empty());
        EXPECT_EQ(raw.One("SELECT group_concat(CAST(key AS TEXT) || '=' || value) FROM"
                          " (SELECT * FROM kv ORDER BY key)"),
                  "aaa=3,cash=2,poison=4,zzz=5");
    }
}
