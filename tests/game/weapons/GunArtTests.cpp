// The weapons' look and sound: the surface marks kit pieces give their colliders, the capped bullet
// holes, the firearm and effect templates the weapons spawn, and the shot sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "game/GameTypes.h"
#include "game/weapons/SurfaceType.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/level/LevelPiece.h"
#include "platform/physics/Collider.h"
#include "platform/render/DecalEmitter.h"
#include "platform/render/DecalField.h"
#include "platform/render/ParticleField.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "tools/sfxgen/SoundBank.h"

using namespace platform;

namespace {

// Each name is used twice: after "guns/" as a model template and after "Shot" as a sound recipe. A
// gun added here needs both, or the tests below fail on it.
const char* const kGuns[] = {"Revolver", "Pistol",      "MP5",          "AK47", "M4",
                             "Famas",    "KrissVector", "M249",         "AR",   "AWP48",
                             "AWP",      "BenelliM4",   "Remington870", "M107", "RPG"};

// Googletest builds a new fixture for each test, so registration runs again on the same shared
// registry each time. The scene is unloaded in the destructor body, while the world member is
// still whole.
struct GameTypes : ::testing::Test {
    GameTypes() { RegisterGameTypes(TypeRegistry::Get()); }
    ~GameTypes() override { world.UnloadScene(); }

    // Instantiates a template inside a load batch and turns each data error into a non-fatal
    // failure, so one run reports them all. The caller must still check the returned pointer
    // before using it.
    GameObject* Spawn(const std::string& name) {
        DataErrors errors;
        world.BeginLoadBatch();
        GameObject* o = SceneLoader::InstantiateTemplate(world, name, nullptr, errors);
        world.EndLoadBatch();
        for (const DataError& e : errors) ADD_FAILURE() << e.ToString();
        return o;
    }
    World world;
};

// Builds a part with only a name, a surface and a collider kind; its shape, size and position keep
// their defaults, which the surface tests do not depend on.
PiecePart Solid(std::string name, PartSurface surface, PartCollider collider = PartCollider::Solid) {
    PiecePart p;
    p.name = std::move(name);
    p.collider = collider;
    p.surface = surface;
    return p;
}

}  // namespace

TEST_F(GameTypes, KitCollidersCarryTheSurfaceTheirPieceOrPartNames) {
    // Built in a load batch, as a scene is, so the piece's own surface is set before it wakes.
    world.BeginLoadBatch();
    GameObject& wall = world.Create("wall");
    // The parts cover the three outcomes: "bricks" names no surface and takes the piece's brick,
    // "pane" keeps its own glass over it, and "drawn only" has a surface but no collider to carry
    // it.
    LevelPiece& piece = wall.AddComponent<LevelPiece>(
        std::vector<PiecePart>{Solid("bricks", PartSurface::None), Solid("pane", PartSurface::glass),
                               Solid("drawn only", PartSurface::metal, PartCollider::None)});
    piece.surface = PartSurface::brick;
    GameObject& loose = world.Create("loose");
    loose.AddComponent<LevelPiece>(std::vector<PiecePart>{Solid("plain", PartSurface::None)});
    world.EndLoadBatch();

    ASSERT_EQ(piece.colliders().size(), 2u);  // the part without a collider makes no object
    // Keyed by object name, so the checks do not depend on the order in which the piece made its
    // colliders.
    std::map<std::string, SurfaceType::Surface> marks;
    for (const auto& c : piece.colliders()) {
        ASSERT_TRUE(c.get());
        const SurfaceType* mark = c->gameObject().GetComponent<SurfaceType>();
        ASSERT_TRUE(mark) << c->gameObject().name;
        marks[c->gameObject().name] = mark->TypeOfSurface;
    }
    EXPECT_EQ(marks["bricks"], SurfaceType::Surface::brick);
    EXPECT_EQ(marks["pane"], SurfaceType::Surface::glass);
    // A piece that names no surface leaves its collider unmarked, so a shot at it throws the miss effect.
    ASSERT_EQ(loose.GetComponent<LevelPiece>()->colliders().size(), 1u);
    EXPECT_EQ(loose.GetComponent<LevelPiece>()->colliders()[0]->gameObject().GetComponent<SurfaceType>(),
              nullptr);
}

TEST_F(GameTypes, KitTemplatesMarkWhatTheyAreMadeOf) {
    struct Case {
        const char* piece;
        const char* collider;
        SurfaceType::Surface surface;
    };
    // Here the surfaces come from the kit's template data instead of parts built in code. Each row
    // names one collider object by its name under the spawned piece, so renaming that part in the
    // data breaks the row.
    for (const Case c : {Case{"kit/ContainerBlue", "container", SurfaceType::Surface::metal},
                         {"kit/Crate", "crate", SurfaceType::Surface::wood},
                         {"kit/WallBrick", "wall", SurfaceType::Surface::brick},
                         {"kit/FloorAsphalt", "slab", SurfaceType::Surface::dirt},
                         {"kit/Building", "window", SurfaceType::Surface::glass},
                         {"kit/Platform", "rail", SurfaceType::Surface::metal}}) {
        GameObject* o = Spawn(c.piece);
        ASSERT_TRUE(o) << c.piece;
        Transform* holder = o->transform().Find(c.collider);
        ASSERT_TRUE(holder) << c.piece << " has no collider object " << c.collider;
        const SurfaceType* mark = holder->gameObject().GetComponent<SurfaceType>();
        ASSERT_TRUE(mark) << c.piece;
        EXPECT_EQ(mark->TypeOfSurface, c.surface) << c.piece;
    }
}

TEST(BulletHoles, StayTheirLifeFadeAtTheEndAndTheOldestGoOverTheCap) {
    DecalField field;
    // With room for 3, adding five holes numbered 0 to 4 by their x must leave 2, 3 and 4, oldest
    // first.
    field.SetCapacity(3);
    for (int i = 0; i < 5; ++i) {
        Decal d;
        d.position = {float(i), 0, 0};
        // Deliberately of length 2, so the length check below proves that Add normalises the
        // facing.
        d.normal = {0, 0, 2};
        d.life = 10;
        d.fade = 2;
        field.Add(d);
    }
    ASSERT_EQ(field.decals().size(), 3u);
    EXPECT_EQ(field.decals().front().position.x, 2);  // holes 0 and 1 made room
    EXPECT_EQ(field.decals().back().position.x, 4);
    EXPECT_FLOAT_EQ(glm::length(field.decals().back().normal), 1);

    field.Update(7);
    EXPECT_FLOAT_EQ(field.decals()[0].Tint().a, 1);  // 3 s left: not fading yet
    // Time adds up over the updates: 7 + 2 = 9 of 10 seconds are gone, and the 1 second left over
    // a fade of 2 gives an alpha of 0.5.
    field.Update(2);
    EXPECT_NEAR(field.decals()[0].Tint().a, 0.5f, 1e-4f);  // 1 s of the 2 s fade left
    // The extra hundredth takes the age to 10.01, clearly past the life of 10, so the result does
    // not hang on float rounding at the exact end.
    field.Update(1.01f);
    EXPECT_TRUE(field.decals().empty());

    Decal flat;
    // A zero normal has no direction and cannot be normalised, so Add has to refuse it.
    flat.normal = {0, 0, 0};
    field.Add(flat);
    Decal dead;
    dead.life = 0;
    field.Add(dead);
    EXPECT_TRUE(field.decals().empty()) << "a hole without a facing or a life is dropped";
}

TEST_F(GameTypes, EveryGunModelIsVisualOnlyWithItsMuzzleAndSupportHand) {
    for (const char* gun : kGuns) {
        GameObject* o = Spawn(std::string("guns/") + gun);
        ASSERT_TRUE(o) << gun;
        const LevelPiece* piece = o->GetComponent<LevelPiece>();
        ASSERT_TRUE(piece) << gun;
        // A refused part would otherwise go unnoticed, since the model would still spawn without
        // it.
        EXPECT_EQ(piece->refusedParts(), 0) << gun;
        EXPECT_TRUE(piece->colliders().empty()) << gun << " must not collide";
        EXPECT_TRUE(piece->NavTriangles().empty()) << gun << " must not reach the nav mesh";
        const Transform* muzzle = o->transform().Find("Muzzle");
        const Transform* left = o->transform().Find("LeftGrip");
        ASSERT_TRUE(muzzle && left) << gun;
        // The barrel runs along +Z from the grip, and the model is about as long as the real weapon.
        EXPECT_GT(muzzle->localPosition().z, 0.1f) << gun;
        EXPECT_NEAR(muzzle->localPosition().x, 0, 0.01f) << gun;
        // Both ends start at 0, so the measured extent always includes the grip's origin, even if
        // no part reaches it.
        float front = 0, back = 0;
        for (const PiecePart& p : piece->parts) {
            // A cylinder's length is its size.y, other shapes use size.z, and the part's rotation
            // is not read, so a cylinder is measured as if laid along the barrel. One with size.y
            // 0.4 centred at z 0.3 spans 0.1 to 0.5.
            const float half = (p.shape == PartShape::Cylinder ? p.size.y : p.size.z) * 0.5f;
            front = std::max(front, p.position.z + half);
            back = std::min(back, p.position.z - half);
        }
        const std::string name = gun;
        const float length = front - back;
        // Lengths fall into four classes, and any gun not named here counts as a 0.95 long gun.
        // The 30% tolerance lets those run from 0.665 to 1.235, while a pistol must lie between
        // 0.168 and 0.312.
        const float expected = name == "Pistol" || name == "Revolver"   ? 0.24f
                               : name == "M107"                         ? 1.42f
                               : name == "MP5" || name == "KrissVector" ? 0.62f
                                                                        : 0.95f;
        EXPECT_NEAR(length, expected, expected * 0.3f) << gun;
        EXPECT_LE(std::abs(muzzle->localPosition().z - front), 0.06f)
            << gun << ": the muzzle is at the barrel's end";
    }
}

TEST_F(GameTypes, EveryEffectPlaysAKnownBurstOnStartAndSolidHitsLeaveAHole) {
    // The checks read particles and holes from this system's fields, so it joins the world before
    // any effect is spawned.
    RenderSystem& render = world.AddSystem<RenderSystem>(nullptr, 3);
    struct Case {
        const char* effect;
        bool hole;
        const char* sound;
    };
    for (const Case c : {Case{"MuzzleFlash", false, ""},
                         {"MuzzleFlashLarge", false, ""},
                         {"HitBlood", false, "ImpactFlesh"},
                         {"ImpactMetal", true, "ImpactMetal"},
                         {"ImpactWood", true, "ImpactWood"},
                         {"ImpactBrick", true, "ImpactBrick"},
                         {"ImpactWater", false, "ImpactWater"},
                         {"ImpactGlass", true, "ImpactGlass"},
                         {"ImpactDirt", true, "ImpactDirt"},
                         {"ImpactMiss", true, "ImpactMiss"}}) {
        // All cases share one world, and a hole outlives its effect, so without clearing both
        // fields the previous row's hole would be counted in this one.
        render.particles().Clear();
        render.decals().Clear();
        GameObject* o = Spawn(std::string("effects/") + c.effect);
        ASSERT_TRUE(o) << c.effect;
        // Placed by the weapon after it is made, as a hit would: on a wall facing +X.
        o->transform().SetPosition({4, 1, 0});
        // A quarter turn about Y carries the object's +Z onto +X, which is why the hole's normal
        // is expected to be (1, 0, 0).
        o->transform().SetRotation(glm::quat(glm::vec3(0, glm::radians(90.0f), 0)));
        // The burst and the hole must come from this frame, not from the spawn. A hole made at
        // spawn time would miss the move and turn above and fail the position check.
        world.Frame(1.0f / 60);
        const ParticleSystem* ps = o->GetComponent<ParticleSystem>();
        ASSERT_TRUE(ps && ps->playOnStart) << c.effect;
        EXPECT_FALSE(ParticleField::Preset(ps->effect).empty()) << c.effect << " names no burst";
        EXPECT_FALSE(render.particles().particles().empty()) << c.effect << " emitted nothing";
        // Fatal on a mismatch, because the checks below index the first hole.
        ASSERT_EQ(render.decals().decals().size(), c.hole ? 1u : 0u) << c.effect;
        if (c.hole) {
            EXPECT_NEAR(render.decals().decals()[0].normal.x, 1, 1e-4f) << c.effect;
            EXPECT_EQ(render.decals().decals()[0].position, glm::vec3(4, 1, 0)) << c.effect;
        }
        const AudioSource* sound = o->GetComponent<AudioSource>();
        // An effect without an AudioSource is compared as an empty clip name, so silent effects go
        // through the same check without touching a null pointer.
        EXPECT_EQ(sound ? sound->clipName() : std::string(), c.sound) << c.effect;
        // The hole outlives the 1 s effect object.
        world.Destroy(*o);
        world.Frame(1.0f / 30);
        EXPECT_EQ(render.decals().decals().size(), c.hole ? 1u : 0u) << c.effect;
    }
}

TEST(ShotSounds, EachFirearmHasItsOwnUnclippedReportAndImpactsAreShortAndQuieter) {
    // What is measured of one sound: its length in samples, its highest absolute sample, its
    // loudness as root mean square, and the share of samples where the wave changes sign, which
    // stands for brightness.
    struct Heard {
        size_t frames;
        float peak;
        double rms, crossings;
    };
    std::map<std::string, Heard> heard;
    for (auto& r : sfx::SoundBank::All()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; other sounds in the bank are skipped.
        if (r.name.rfind("Shot", 0) != 0 && r.name.rfind("Impact", 0) != 0) continue;
        const sfx::Buffer b = r.make();
        Heard h{b.size(), 0, 0, 0};
        for (size_t i = 0; i < b.size(); ++i) {
            h.peak = std::max(h.peak, std::fabs(b[i]));
            // Holds the plain sum of squares until the loop ends; the mean and the root are taken
            // afterwards.
            h.rms += double(b[i]) * b[i];
            // The first sample has no neighbour to compare with, hence the test on i. Zero counts
            // as positive, so 0.2, -0.1, 0, 0.3 has two crossings, and over 4 samples that gives
            // 0.5.
            if (i && (b[i] >= 0) != (b[i - 1] >= 0)) h.crossings += 1;
        }
        h.rms = std::sqrt(h.rms / double(b.size()));
        // Dividing by the length turns the count into a rate, so a long sound does not seem
        // brighter merely for being long.
        h.crossings /= double(b.size());
        heard[r.name] = h;
        EXPECT_LT(h.peak, 0.99f) << r.name << " clips";
        // The same recipe gives the same samples, so a build writes the same files.
        EXPECT_EQ(r.make(), b) << r.name;
    }
    std::vector<std::string> shots;
    for (const char* gun : kGuns) {
        const std::string name = std::string("Shot") + gun;
        // Must come before the lookups below, since operator[] on a map would quietly insert a
        // zeroed entry for a missing sound and compare that.
        ASSERT_TRUE(heard.count(name)) << name;
        shots.push_back(name);
    }
    // No two firearms sound alike: length, loudness or brightness tells each pair apart.
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t j = i + 1; j < shots.size(); ++j) {
            const Heard &a = heard[shots[i]], &b = heard[shots[j]];
            // One clear difference is enough: more than 1764 samples of length (40 ms at 44100 a
            // second), or more than 10% of the larger value in loudness or crossings. An rms of
            // 0.20 against 0.17 passes, as 0.03 exceeds 0.02. The lengths are cast to double first
            // because subtracting unsigned sizes would wrap around.
            const bool apart = std::abs(double(a.frames) - double(b.frames)) > 0.04 * 44100 ||
                               std::abs(a.rms - b.rms) > 0.1 * std::max(a.rms, b.rms) ||
                               std::abs(a.crossings - b.crossings) > 0.1 * std::max(a.crossings, b.crossings);
            EXPECT_TRUE(apart) << shots[i] << " and " << shots[j] << " sound alike";
        }
    EXPECT_GT(heard["ShotM107"].frames, heard["ShotPistol"].frames * 4) << "the heavy sniper's tail rolls on";
    for (const char* impact : {"ImpactMetal", "ImpactWood", "ImpactBrick", "ImpactWater", "ImpactGlass",
                               "ImpactDirt", "ImpactMiss", "ImpactFlesh"}) {
        ASSERT_TRUE(heard.count(impact)) << impact;
        // Half a second at 44100 samples a second, so at most 22050 samples.
        EXPECT_LE(heard[impact].frames, size_t(0.5 * 44100)) << impact;
        // The pistol is the yardstick for every impact, so lowering its peak can fail this check
        // although no impact changed.
        EXPECT_LT(heard[impact].peak, heard["ShotPistol"].peak) << impact << " is as loud as a shot";
    }
}
