/*
 * Checks that a mesh build is stored on disk under a hash of its input and read back only when
 * that input is the same and the file is intact, and that the tile compressor behind
 * platform::NavTileCompressor restores what it packed. The fixture builds a new NavMesh for each
 * call, so the cache directory is the only thing that carries over from one build to the next.
 * Each test asks the build report whether the mesh came from the cache and compares path length
 * and polygon count to see that both ways give the same mesh.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/nav/NavCacheFile.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavTileCompressor.h"
#include "tests/platform/nav/NavTestLevels.h"

namespace fs = std::filesystem;
using platform::NavBuildReport;
using platform::NavBuildSettings;
using platform::NavGeometry;
using platform::NavMesh;

namespace {

class NavMeshCache : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's files.
        dir = fs::temp_directory_path() / ("orvane_nav_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The mesh dies with the call; what later checks need is left in pathLength and polygons. Each
    // call overwrites them, so copy them before building again if they are to be compared.
    NavBuildReport Build(const NavGeometry& g, const NavBuildSettings& s = {}) {
        NavMesh mesh;
        NavBuildReport r = mesh.Build(g, s, dir);
        pathLength = mesh.CalculatePath({0, 0, -5}, {0, 0, 5}).Length();
        polygons = mesh.polygonCount();
        return r;
    }
    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> files;
        // Iterating over a directory that does not exist throws, and before the first build there
        // may be none.
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
        return files;
    }

    fs::path dir;
    float pathLength = 0;
    int polygons = 0;
};

}  // namespace

TEST_F(NavMeshCache, SecondBuildOfTheSameLevelReadsTheCache) {
    const NavBuildReport first = Build(navtest::WallLevel());
    ASSERT_TRUE(first.ok);
    EXPECT_FALSE(first.fromCache);
    const float builtLength = pathLength;
    const int builtPolygons = polygons;
    ASSERT_EQ(CacheFiles().size(), 1u);
    // The file name follows from the content hash alone, so a later build can find it without an
    // index.
    EXPECT_EQ(CacheFiles()[0], platform::NavCacheFile::PathFor(dir, first.contentHash));

    const NavBuildReport second = Build(navtest::WallLevel());
    ASSERT_TRUE(second.ok);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.contentHash, first.contentHash);
    EXPECT_EQ(second.tiles, first.tiles);
    // Equal polygon count and path length show that the mesh read from disk answers like the built
    // one, not merely that a file was opened.
    EXPECT_EQ(polygons, builtPolygons);
    EXPECT_FLOAT_EQ(pathLength, builtLength);
    EXPECT_EQ(CacheFiles().size(), 1u);
}

TEST_F(NavMeshCache, ChangedGeometryOrSettingsBuildAfresh) {
    const NavBuildReport base = Build(navtest::WallLevel());
    ASSERT_TRUE(base.ok);
    NavGeometry movedWall;
    navtest::AddFloor(movedWall);
    movedWall.AddBox({0, 1.5f, 1}, {6, 1.5f, 0.25f});
    NavGeometry coverWall = navtest::WallLevel();
    coverWall.AddBox({0, 0.25f, 5}, {1, 0.25f, 1}, 0, platform::NavAreas::kCover);
    NavBuildSettings widerAgent;
    // No triangle changes here, so a new hash shows that the settings are part of it too.
    widerAgent.agentRadius = 0.5f;
    struct Case {
        const char* what;
        NavGeometry geometry;
        NavBuildSettings settings;
    };
    // Starts at 1 for the base level and reaches 4 after three cases: each variant adds a file and
    // none replaces an older one.
    int files = 1;
    for (const Case& c : {Case{"wall moved", movedWall, {}}, Case{"cover added", coverWall, {}},
                          Case{"wider agent", navtest::WallLevel(), widerAgent}}) {
        SCOPED_TRACE(c.what);
        const NavBuildReport r = Build(c.geometry, c.settings);
        ASSERT_TRUE(r.ok);
        EXPECT_FALSE(r.fromCache);
        EXPECT_NE(r.contentHash, base.contentHash);
        EXPECT_EQ(static_cast<int>(CacheFiles().size()), ++files);
        // The same input once more must hit the entry that the line above has just counted.
        EXPECT_TRUE(Build(c.geometry, c.settings).fromCache);
    }
}

TEST_F(NavMeshCache, DamagedCacheIsIgnoredRebuiltAndRewritten) {
    using Damage = std::function<void(std::string&)>;
    struct Case {
        const char* what;
        // Edits the file's whole content in memory before it is written back.
        Damage damage;
    };
    // The cases differ in what could give them away. Truncated and extended files have a wrong
    // length, while the flipped byte and the foreign file keep it, so a size check alone would let
    // those two pass. XOR with a nonzero value changes the byte whatever it held.
    const std::vector<Case> cases = {
        {"emptied", [](std::string& b) { b.clear(); }},
        {"cut to its header", [](std::string& b) { b.resize(12); }},
        {"cut in half", [](std::string& b) { b.resize(b.size() / 2); }},
        {"last byte lost", [](std::string& b) { b.pop_back(); }},
        {"byte flipped mid-tile",
         [](std::string& b) { b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x5A); }},
        {"bytes appended", [](std::string& b) { b += "trailing"; }},
        {"foreign file", [](std::string& b) { b.assign(b.size(), 'x'); }},
        {"tile count inflated", [](std::string& b) { b[12] = static_cast<char>(0x7F); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty cache, so the first build has to write a good file to
        // damage.
        fs::remove_all(dir);
        const NavBuildReport first = Build(navtest::WallLevel());
        ASSERT_TRUE(first.ok);
        const float builtLength = pathLength;
        const fs::path file = platform::NavCacheFile::PathFor(dir, first.contentHash);
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            // The stream buffer iterator copies every byte, whitespace included, which formatted
            // reading would skip.
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(bytes);
        {
            // The scope closes the stream, so the damaged bytes are on disk before the next build
            // opens the file.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        // The level is unchanged, so its hash leads to the damaged file, and only the content can
        // cause the refusal.
        const NavBuildReport rebuilt = Build(navtest::WallLevel());
        ASSERT_TRUE(rebuilt.ok);
        EXPECT_FALSE(rebuilt.fromCache);
        EXPECT_FLOAT_EQ(pathLength, builtLength);
        // Reading from the cache again proves that the rebuild replaced the damaged file and did
        // not just pass it by.
        EXPECT_TRUE(Build(navtest::WallLevel()).fromCache);
    }
}

TEST_F(NavMeshCache, UnwritableCacheDirStillGivesAMesh) {
    fs::create_directories(dir);
    // A regular file used as a parent folder makes creating the directory fail whatever rights the
    // user has, which permission bits would not do for root.
    const fs::path blocker = dir / "file";
    std::ofstream(blocker) << "not a folder";
    NavMesh mesh;
    const NavBuildReport r = mesh.Build(navtest::WallLevel(), {}, blocker / "cache");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(mesh.ready());
    EXPECT_FALSE(fs::exists(blocker / "cache"));
}

TEST(NavTileCompressor, RoundTripsRunsAndLiteralsWithinItsBound) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    auto noise = [&](size_t n) {
        std::vector<unsigned char> v(n);
        for (auto& b : v) b = static_cast<unsigned char>(rng());
        return v;
    };
    auto run = [](size_t n, unsigned char b) { return std::vector<unsigned char>(n, b); };
    std::vector<unsigned char> mixed = run(200, 3);
    for (unsigned char b : noise(77)) mixed.push_back(b);
    mixed.insert(mixed.end(), {1, 1, 2, 2, 2, 9});
    // Covers empty input, single bytes, short and long runs, and noise. The lengths 128 to 131 lie
    // just past 127, the most that seven bits can count, where a long stretch may have to be
    // split. The mixed case changes between runs and literals within one buffer.
    const std::vector<std::vector<unsigned char>> cases = {
        {},          {42},         {1, 2},     run(3, 5),  run(129, 1), run(130, 1),
        run(131, 1), run(1000, 0), noise(128), noise(129), noise(4000), mixed};
    platform::NavTileCompressor comp;
    for (const auto& input : cases) {
        SCOPED_TRACE(input.size());
        const int n = static_cast<int>(input.size());
        // Sized to exactly the promised bound, so compress has to succeed with no more room than
        // that, even for noise.
        std::vector<unsigned char> packed(static_cast<size_t>(comp.maxCompressedSize(n)));
        int packedSize = -1;
        ASSERT_TRUE(dtStatusSucceed(
            comp.compress(input.data(), n, packed.data(), static_cast<int>(packed.size()), &packedSize)));
        EXPECT_LE(packedSize, comp.maxCompressedSize(n));
        // The 16 spare bytes mean that decompress must report the true length itself; a wrong one
        // shows up as a mismatch after the resize.
        std::vector<unsigned char> output(input.size() + 16);
        int outSize = -1;
        ASSERT_TRUE(dtStatusSucceed(comp.decompress(packed.data(), packedSize, output.data(),
                                                    static_cast<int>(output.size()), &outSize)));
        output.resize(static_cast<size_t>(outSize));
        EXPECT_EQ(output, input);
    }
}

TEST(NavTileCompressor, MalformedInputIsRefusedWithoutOverrun) {
    struct Case {
        const char* what;
        std::vector<unsigned char> packed;
        int room;
    };
    // The two run cases have the top bit set in their first byte and the two literal cases have it
    // clear. In the second case, for example, 0x05 asks for more literals than the two bytes that
    // follow.
    for (const Case& c :
         {Case{"run without its byte", {0x85}, 64}, Case{"literal past the end", {0x05, 1, 2}, 64},
          Case{"run larger than the buffer", {0xFF, 7}, 16},
          Case{"literals larger than the buffer", {0x7F}, 4}}) {
        SCOPED_TRACE(c.what);
        platform::NavTileCompressor comp;
        // Exactly as large as the room passed in, so a write past it would leave the vector, where
        // a memory checker can see it.
        std::vector<unsigned char> out(static_cast<size_t>(c.room));
        int outSize = 0;
        EXPECT_TRUE(dtStatusFailed(comp.decompress(c.packed.data(), static_cast<int>(c.packed.size()),
                                                   out.data(), c.room, &outSize)));
    }
}
