// The navigation debug view: the mesh's triangles as closed lines above the ground, agents' paths,
// and the key that switches it.
#include <gtest/gtest.h>

#include "LevelTestWorld.h"
#include "platform/core/Transform.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/level/LevelPiece.h"
#include "platform/level/NavDebugDraw.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"

using namespace platform;

TEST(NavDebugDraw, DrawsEveryMeshTriangleAndEachAgentsPath) {
    LevelTestWorld w;
    auto& debug = w.world.AddSystem<NavDebugDraw>();
    EXPECT_TRUE(debug.Lines().empty()) << "no mesh yet";
    w.Floor();
    // The wall is 8 m long and lies across the straight line between the walker's start at z = -5
    // and its goal at z = 5.
    w.Place({BoxPart({0, 1, 0}, {8, 2, 0.4f}, PartNav::NotWalkable)});
    ASSERT_TRUE(w.nav->Build().ok);

    const std::vector<glm::vec3> edges = w.nav->DebugMeshLines();
    std::vector<LinePath> lines = debug.Lines();
    ASSERT_FALSE(lines.empty());
    const size_t meshLines = lines.size();
    size_t segments = 0;
    // A line of n points draws n - 1 segments, while DebugMeshLines gives two points per edge.
    // Comparing segments with half the points leaves the view free to join edges into longer
    // lines.
    for (const LinePath& l : lines) segments += l.points.size() - 1;
    EXPECT_EQ(segments, edges.size() / 2) << "every edge drawn once";
    // The lines are raised by kLift so that they do not sink into the ground they describe.
    EXPECT_FLOAT_EQ(lines.front().points.front().y, edges.front().y + NavDebugDraw::kLift);

    GameObject& walker = w.world.Create("walker");
    walker.transform().SetPosition({0, 0, -5});
    NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
    w.world.Frame(1.0f / 30);
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    w.world.Frame(1.0f / 30);
    lines = debug.Lines();
    // One agent with a path adds exactly one line, placed after the mesh lines, so back() is the
    // path.
    ASSERT_EQ(lines.size(), meshLines + 1);
    const LinePath& path = lines.back();
    EXPECT_FLOAT_EQ(path.width, NavDebugDraw::kPathWidth);
    // A straight path has two points; a third means at least one corner.
    EXPECT_GE(path.points.size(), 3u) << "the path turns round the wall";
}

TEST(NavDebugDraw, TheToggleKeySwitchesItOnAndOff) {
    LevelTestWorld w;
    auto& input = w.world.AddSystem<InputSystem>();
    auto script = std::make_shared<ScriptedInput>();
    // Pressed on frame 2, released on 3, pressed again on 5. The view must switch on the press
    // alone: it stays on through the release and goes off only at the second press.
    script->Key(2, "F3", true).Key(3, "F3", false).Key(5, "F3", true);
    input.input().SetScript(script);
    auto& debug = w.world.AddSystem<NavDebugDraw>();
    const std::vector<bool> expected = {false, false, true, true, true, false};
    for (size_t f = 0; f < expected.size(); ++f) {
        w.world.Frame(1.0f / 30);
        EXPECT_EQ(debug.visible(), expected[f]) << "frame " << f;
    }
}
