// The training yard's own rules and the breakables' look: grenades on hand in the yard that never
// touch the profile's catalogue, the overhead bar that shows once a breakable is hit, the crate that
// goes at once when it breaks, and grenades that set off fuel barrels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/InputControl.h"
#include "game/ui/FloatingHealthBar.h"
#include "game/weapons/ExplosiveItem.h"
#include "game/weapons/ObjectHealth.h"
#include "game/weapons/PlayerGrenade.h"
#include "game/weapons/ThrowGrenade.h"
#include "game/weapons/WeaponControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/CommandoWorld.h"

using Orvane::Damage;
using Orvane::ExplosiveItem;
using Orvane::FloatingHealthBar;
using Orvane::ObjectHealth;
using Type = Orvane::Enum::InventoryType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Base of the worlds below: a prepared world with time moved on by hand, so nothing happens
// between two calls unless a test runs frames.
struct GameWorld {
    GameWorld() {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Rounds to the nearest frame, since the float division may fall just short of a whole number:
    // 1.1 s should be 66 frames, and truncation could make it 65.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    // Problems in the template's data are added as test failures without stopping the test, and
    // the result may be null, so callers assert on it before use.
    platform::GameObject* Template(const char* name, const glm::vec3& at) {
        platform::DataErrors errors;
        platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(world, name, nullptr, errors);
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        if (o) o->transform().SetPosition(at);
        return o;
    }
    platform::World world;
};

// The commando's thrower and weapon control with the profile's catalogue in a store, and the HUD's
// grenade button: the yard when `yard` is set, a mission otherwise.
struct ThrowerWorld : GameWorld {
    // The parts are put together before the single frame at the end, so they start with the store,
    // the catalogue, the button and the yard flag already in place.
    explicit ThrowerWorld(bool yard) {
        world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        generic = &world.Create("state").AddComponent<Generic>();
        auto& button = world.Create("GrenadeButton");
        // The thrower is not handed its button; this id is the link between the two, and the count
        // is a text below the button.
        button.id = ThrowGrenade::kThrowButtonId;
        button.AddComponent<platform::Button>();
        count = &world.Create("Count", &button.transform()).AddComponent<platform::Text>();
        auto& player = world.Create("player");
        control = &player.AddComponent<WeaponControl>();
        // Set before the first frame, so that the thrower starts out knowing whether it is in the
        // yard.
        control->allWeaponsOnHand = yard;
        thrower = &world.Create("hand", &player.transform()).AddComponent<ThrowGrenade>();
        Frames(1);
        store = &world.GetSystem<platform::StoreSystem>()->store();
        // The event is static and not tied to this world. The listener counts offers of grenades
        // alone and holds a pointer to this object, which therefore must stay where it is.
        InputControl::InstantPurchaseRequested().Add(&player, "offers", [this](Type type, bool, bool) {
            if (type == Type::Grenade) ++offers;
        });
    }
    // Needs a loaded catalogue, as it dereferences both the detail table and the grenade's record.
    // It returns the live record, so a test can set the amount through it.
    Orvane::Inventory::Details& Grenades() const {
        return *generic->ivDetail->getCurrentDetail(Type::Grenade);
    }

    Generic* generic = nullptr;
    platform::Text* count = nullptr;
    WeaponControl* control = nullptr;
    ThrowGrenade* thrower = nullptr;
    platform::Store* store = nullptr;
    int offers = 0;
};

}  // namespace

// Throws the yard's five grenades, waits for them to return and compares the catalogue before and
// after.
TEST(YardGrenades, ComeFromTheYardsOwnCountAndLeaveTheProfileUntouched) {
    ThrowerWorld w(/*yard=*/true);
    ASSERT_NE(w.generic->ivDetail, nullptr);
    const float stored = w.Grenades().amount;
    // Nothing is waiting to be saved at the start. Without this check the same call at the end
    // could report 0 or not for reasons that have nothing to do with the throws.
    ASSERT_EQ(w.generic->ivDetail->SaveChanged(*w.store), 0);
    EXPECT_TRUE(w.thrower->InYard());
    EXPECT_EQ(w.count->text(), "05");
    EXPECT_FLOAT_EQ(w.control->grenades.count(), 5);

    // No frame runs between the throws, so five in a row must succeed with no pause between them,
    // and the sixth fails for lack of grenades alone.
    for (int i = 0; i < 5; ++i) ASSERT_NE(w.thrower->Throw(), nullptr) << "grenade " << i;
    EXPECT_EQ(w.thrower->Throw(), nullptr) << "five on hand, not more";
    EXPECT_EQ(w.count->text(), "00");
    EXPECT_FLOAT_EQ(w.control->grenades.count(), 0);
    w.control->OnGrenadeButton();  // empty: the yard sells nothing
    EXPECT_EQ(w.offers, 0);

    // Each grenade comes back on its own.
    w.Seconds(w.thrower->yardRefillSeconds + 0.1f);
    // The five were thrown at the same moment and each has its own wait, so one refill period
    // brings all of them back. Refilling one after another would show 01 here.
    EXPECT_EQ(w.count->text(), "05");
    EXPECT_TRUE(w.thrower->IsAvailable());
    w.Seconds(10);
    EXPECT_EQ(w.count->text(), "05") << "never more than the yard holds";

    EXPECT_FLOAT_EQ(w.Grenades().amount, stored) << "the catalogue's count is not the yard's";
    EXPECT_EQ(w.generic->ivDetail->SaveChanged(*w.store), 0) << "nothing for the profile to save";
}

// The counterpart of the yard test: here a throw lowers the catalogue's amount, and pressing the
// button with none left asks for a purchase.
TEST(YardGrenades, AMissionStillSpendsTheCataloguesAndOffersMoreWhenOut) {
    ThrowerWorld w(/*yard=*/false);
    w.Grenades().amount = 1;
    // This does not count as a second grenade in the catalogue: the amount set to 1 above is down
    // to 0 after a single throw.
    w.thrower->AddItem(1);
    EXPECT_FALSE(w.thrower->InYard());
    ASSERT_NE(w.thrower->Throw(), nullptr);
    EXPECT_FLOAT_EQ(w.Grenades().amount, 0);
    EXPECT_EQ(w.count->text(), "00");
    w.control->OnGrenadeButton();
    EXPECT_EQ(w.offers, 1);
    w.Seconds(6);
    EXPECT_EQ(w.count->text(), "00") << "no refill outside the yard";
}

// A breakable with an overhead bar, seen by a camera 10 m away looking at it.
struct BarWorld : GameWorld {
    // The camera sits at z = -10 and the crate at the origin, so a crate moved to a smaller z than
    // -10 is behind the camera. Two frames run before a test begins.
    BarWorld() {
        auto& eye = world.Create("camera");
        eye.tag = "MainCamera";
        camera = &eye.AddComponent<platform::Camera>();
        eye.transform().SetPosition({0, 1.4f, -10});
        crate = &world.Create("crate");
        object = &crate->AddComponent<ObjectHealth>();
        // The damage in these tests names no weapon, so the crate has to accept harm from all of
        // them.
        object->allWeapons = true;
        bar = &crate->AddComponent<FloatingHealthBar>();
        Frames(2);
    }
    platform::Camera* camera = nullptr;
    platform::GameObject* crate = nullptr;
    ObjectHealth* object = nullptr;
    FloatingHealthBar* bar = nullptr;
};

// Follows one crate from 100 health down to nothing: 40 off leaves 0.6 of the bar, 30 more leaves
// 0.3, and the last 30 breaks it. The bar appears with the next frame after the hit, but the fill
// and the hiding at death are checked with no frame in between, so they must happen within
// TakeDamage.
TEST(FloatingHealthBar, ShowsOnlyOnceHitWithWhatIsLeftAndGoesAtDeath) {
    BarWorld w;
    ASSERT_NE(w.bar->frame(), nullptr);
    ASSERT_NE(w.bar->filler(), nullptr);
    // The filler hangs below the frame, so switching the frame off hides both.
    EXPECT_EQ(w.bar->filler()->gameObject().transform().parent(), &w.bar->frame()->transform());
    EXPECT_FALSE(w.bar->frame()->activeInHierarchy()) << "an untouched crate shows no bar";

    w.object->TakeDamage(Damage{.value = 40});
    w.Frames(1);
    EXPECT_TRUE(w.bar->frame()->activeInHierarchy());
    EXPECT_NEAR(w.bar->filler()->fillAmount(), 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(w.object->maxHealth, 100);

    w.object->TakeDamage(Damage{.value = 30});
    EXPECT_NEAR(w.bar->filler()->fillAmount(), 0.3f, 1e-6f);
    w.object->TakeDamage(Damage{.value = 30});
    EXPECT_FALSE(w.bar->frame()->activeSelf()) << "a broken crate has no bar";

    platform::GameObject* frame = w.bar->frame();
    // A Ref turns empty once its object is gone, whereas the raw pointer would keep the old
    // address and tell nothing.
    platform::Ref<platform::GameObject> widget(frame);
    w.world.Destroy(*w.crate);
    w.Frames(1);
    EXPECT_FALSE(widget) << "the bar goes with its object";
}

TEST(FloatingHealthBar, FollowsItsObjectOnScreenAndHidesBehindTheCamera) {
    BarWorld w;
    // An untouched object shows no bar, so a hit comes first; otherwise the visibility checks
    // could not pass.
    w.object->TakeDamage(Damage{.value = 10});
    w.Frames(1);
    ASSERT_TRUE(w.bar->onScreen());
    // Straight ahead of the camera at the bar's height: the middle of the 1280x720 canvas.
    EXPECT_NEAR(w.bar->canvasPosition().x, 640, 1);
    EXPECT_NEAR(w.bar->canvasPosition().y, 360, 1);
    EXPECT_TRUE(w.bar->frame()->activeInHierarchy());

    w.crate->transform().SetPosition({3, 0, 0});
    w.Frames(1);
    EXPECT_GT(w.bar->canvasPosition().x, 700) << "right of the middle, as the crate moved right";

    // Ten metres behind the camera. A plain perspective projection would mirror such a point back
    // onto the screen, so the bar has to test for this case itself.
    w.crate->transform().SetPosition({0, 0, -20});  // behind the camera
    w.Frames(1);
    EXPECT_FALSE(w.bar->onScreen());
    EXPECT_FALSE(w.bar->frame()->activeInHierarchy());

    // Seen from the camera at z = -10 this is maxDistance + 15 metres away, clearly beyond the
    // limit though straight ahead.
    w.crate->transform().SetPosition({0, 0, w.bar->maxDistance + 5});  // ahead, too far to read
    w.Frames(1);
    EXPECT_FALSE(w.bar->onScreen());
}

// Breaks a crate with one hit and checks three moments: the same frame, two frames later and after
// about a second.
TEST(BreakableCrate, GoesTheMomentItBreaksAndLeavesItsSplinters) {
    GameWorld w;
    platform::GameObject* crate = w.Template("props/BreakableCrate", {0, 0, 5});
    ASSERT_NE(crate, nullptr);
    w.Frames(2);
    auto* object = crate->GetComponent<ObjectHealth>();
    auto* item = crate->GetComponent<ExplosiveItem>();
    ASSERT_TRUE(object && item);
    const auto meshes = crate->GetComponentsInChildren<platform::MeshRenderer>(true);
    ASSERT_FALSE(meshes.empty());
    platform::RaycastHit hit;
    // The ray must find the crate while it is whole; otherwise the same ray missing it after the
    // break would prove nothing.
    ASSERT_TRUE(platform::Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider->gameObject().GetComponentInParent<ObjectHealth>(), object);

    object->TakeDamage(Damage{.value = 1000, .weapon = Type::AK47});
    ASSERT_TRUE(item->exploded());
    // In the same frame as the "Death": nothing of the crate is drawn or in the way.
    for (auto* m : meshes) EXPECT_FALSE(m->enabled()) << m->gameObject().name;
    for (auto* c : crate->GetComponentsInChildren<platform::Collider>(true))
        EXPECT_FALSE(c->enabled()) << c->gameObject().name;
    platform::GameObject* splinters = nullptr;
    // Searches the direct children only, so the splinters must hang right below the crate's root
    // under this name.
    for (platform::Transform* c : crate->transform().children())
        if (c->gameObject().name == "Break") splinters = &c->gameObject();
    ASSERT_NE(splinters, nullptr);
    EXPECT_TRUE(splinters->activeInHierarchy()) << "the splinters burst";
    w.Frames(2);
    // The ray may still strike something else further on; only a hit that leads back to this crate
    // fails. The hit is read only when the cast succeeds.
    EXPECT_FALSE(platform::Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 20) &&
                 hit.collider->gameObject().GetComponentInParent<ObjectHealth>() == object)
        << "shots pass where the crate was";

    platform::Ref<platform::GameObject> gone(crate);
    w.Seconds(1.1f);
    EXPECT_FALSE(gone) << "removed after its splinters had their second";
}

// The near barrel is about 1.5 m from the grenade, the crate 2 m and the far barrel 30 m. Detonate
// is called directly, so no fuse has to run, and the results are read with no frame in between:
// the blast does its work within the call.
TEST(PlayerGrenade, SetsOffAFuelBarrelAndBreaksACrateInItsRange) {
    GameWorld w;
    platform::GameObject* barrel = w.Template("props/ExplosiveBarrel", {1.5f, 0, 0});
    platform::GameObject* crate = w.Template("props/BreakableCrate", {-2, 0, 0});
    platform::GameObject* far = w.Template("props/ExplosiveBarrel", {30, 0, 0});
    ASSERT_TRUE(barrel && crate && far);
    auto& g = w.world.Create("grenade");
    g.transform().SetPosition({0, 0.1f, 0});
    auto& grenade = g.AddComponent<PlayerGrenade>();
    w.Frames(3);
    grenade.Detonate();
    EXPECT_TRUE(barrel->GetComponent<ExplosiveItem>()->exploded()) << "a grenade sets a barrel off";
    EXPECT_FALSE(crate->GetComponent<ObjectHealth>()->isAlive());
    EXPECT_FALSE(far->GetComponent<ExplosiveItem>()->exploded()) << "out of reach";
}

// The gunner stands 1 m away, closer than the barrel and the crate of the test above, so its full
// 100 health comes from the weapon list and not from distance.
TEST(PlayerGrenade, ArmouredEnemiesThatListNoGrenadeShrugItOff) {
    GameWorld w;
    auto& gunner = w.world.Create("gunner");
    gunner.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.5f));
    auto& armour = gunner.AddComponent<ObjectHealth>();  // the default list: snipers and rockets
    gunner.transform().SetPosition({1, 0, 0});
    auto& g = w.world.Create("grenade");
    auto& grenade = g.AddComponent<PlayerGrenade>();
    w.Frames(3);
    grenade.Detonate();
    EXPECT_FLOAT_EQ(armour.health(), 100);
}
