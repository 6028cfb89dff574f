// What a placed piece draws: one renderer with the merged drawn parts, shared between equal pieces.
#include <gtest/gtest.h>

#include "LevelTestWorld.h"
#include "platform/level/LevelPiece.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

// Two drawn parts followed by an invisible trigger volume. The order matters to the tests: they
// take indices 0 and 1 as the drawn parts and recolour index 1.
std::vector<PiecePart> CrateLikeParts() {
    PiecePart body = BoxPart({0, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, PartNav::Cover, PartCollider::Solid);
    body.bevel = 0.05f;
    body.colour = glm::vec4(0.65f, 0.48f, 0.29f, 1);
    PiecePart board = BoxPart({0, 1.1f, 0.6f}, {1.3f, 0.15f, 0.15f});
    board.colour = glm::vec4(0.47f, 0.35f, 0.21f, 1);
    PiecePart volume = BoxPart({0, 0.6f, -1}, {1, 1, 1}, PartNav::None, PartCollider::Trigger);
    volume.visible = false;
    return {body, board, volume};
}

}  // namespace

TEST(LevelPiece, DrawsItsVisiblePartsAsOneMeshWhereItsPartsSit) {
    LevelTestWorld w;
    // The piece stands away from the origin on purpose. Bounds that still start at y = 0 and end
    // at x = 0.65 show that the mesh is in the piece's own frame, not in world space.
    LevelPiece& piece = w.Place(CrateLikeParts(), {3, 0, 4});
    auto* renderer = piece.gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->mesh());
    EXPECT_EQ(renderer->mesh(), piece.mesh());
    EXPECT_TRUE(renderer->mesh()->Validate().empty());

    const std::vector<PiecePart> parts = CrateLikeParts();
    // The expected count comes from the parts' own meshes, so the test does not depend on how many
    // triangles a bevelled box takes.
    const size_t drawn = parts[0].BuildVisual().triangleCount() + parts[1].BuildVisual().triangleCount();
    EXPECT_EQ(piece.mesh()->triangleCount(), drawn) << "the invisible volume must not be drawn";
    // Mesh space is the piece's frame: the body's bottom at 0, the board reaching past its front.
    const Bounds b = piece.mesh()->bounds();
    // The body's centre at 0.6 less half its 1.2 height gives 0.
    EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
    // The board's centre at z = 0.6 plus half its 0.15 depth gives 0.675, while the body ends at
    // 0.6.
    EXPECT_NEAR(b.max.z, 0.6f + 0.075f, 1e-4f);
    EXPECT_NEAR(b.max.x, 0.65f, 1e-4f);
    // Vertex colours carry each part's colour; the material stays white so they show as written.
    bool sawBoard = false;
    // The comparison is exact, so the colour must reach the vertices without any conversion or
    // rounding.
    for (const Vertex& v : piece.mesh()->vertices) sawBoard |= v.colour == parts[1].colour;
    EXPECT_TRUE(sawBoard);
    EXPECT_EQ(renderer->material.baseColour, glm::vec4(1));
}

TEST(LevelPiece, EqualPiecesShareOneMeshAndDifferentOnesDoNot) {
    LevelTestWorld w;
    LevelPiece& a = w.Place(CrateLikeParts(), {0, 0, 0});
    // Only position and yaw differ from the first piece. Neither is part of the mesh, so both must
    // hold the same pointer.
    LevelPiece& b = w.Place(CrateLikeParts(), {5, 0, 0}, 90);
    std::vector<PiecePart> other = CrateLikeParts();
    // One changed colour is enough to need another mesh, because colours are stored in the
    // vertices.
    other[1].colour = glm::vec4(1, 0, 0, 1);
    LevelPiece& c = w.Place(other);
    EXPECT_EQ(a.mesh(), b.mesh());
    EXPECT_NE(a.mesh(), c.mesh());
}

TEST(LevelPiece, RefusesBadPartsAndKeepsTheRest) {
    struct Case {
        const char* what;
        PiecePart bad;
    };
    PiecePart flat = BoxPart({0, 0, 0}, {1, 0, 1});
    PiecePart overBevelled = BoxPart({0, 0, 0}, {1, 0.2f, 1});
    // Half the thinnest side is 0.2 / 2 = 0.1, so a bevel of 0.15 from both faces would overlap.
    overBevelled.bevel = 0.15f;
    PiecePart fewSides = BoxPart({0, 0, 0}, {1, 1, 1});
    fewSides.shape = PartShape::Cylinder;
    fewSides.segments = 2;
    PiecePart noStep = BoxPart({0, 0, 0}, {1, 1, 1});
    noStep.shape = PartShape::Stairs;
    noStep.steps = 0;
    PiecePart noShape = BoxPart({0, 0, 0}, {1, 1, 1});
    // The cast makes a value that no named shape has, which checks that a shape is tested before
    // it is used.
    noShape.shape = static_cast<PartShape>(42);
    for (const Case& c : {Case{"zero height", flat}, Case{"bevel over half the thinnest side", overBevelled},
                          Case{"two-sided cylinder", fewSides}, Case{"stair with no steps", noStep},
                          Case{"shape out of the table", noShape}}) {
        SCOPED_TRACE(c.what);
        LevelTestWorld w;
        PiecePart good = BoxPart({0, 0.5f, 0}, {1, 1, 1});
        LevelPiece& piece = w.Place({good, c.bad});
        EXPECT_EQ(piece.refusedParts(), 1);
        ASSERT_TRUE(piece.mesh());
        // A count equal to the good part's alone shows that the refused part left no triangles
        // behind, and that its refusal did not cost the good part its place.
        EXPECT_EQ(piece.mesh()->triangleCount(), good.BuildVisual().triangleCount());
    }
}
