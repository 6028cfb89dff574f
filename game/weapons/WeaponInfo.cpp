/*
 * Keeps one gun's ammunition, spray and aim up to date and runs its reloads. Update applies the
 * accumulated spray to bulletspawn, then passes control to PlayerFrame or EnemyFrame according to
 * GunUser. Those two start a reload by spending the Setreload permit and invoking a delayed
 * message, and the handler of that message refills the clip. FixedUpdate turns BulletSpawner, the
 * parent of the muzzle point, towards the point AimFromCamera finds, so aim and spray sit on
 * separate transforms and neither overwrites the other.
 */
#include "game/weapons/WeaponInfo.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/core/OverheadBar.h"
#include "game/player/AnimStates.h"
#include "game/player/Health.h"
#include "game/player/InputControl.h"
#include "game/ui/GamePlayUI.h"
#include "game/weapons/HitBoxes.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponDetail.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace math = platform::math;

namespace {

constexpr int kRestockClips = 7;
constexpr int kRefilledClips = 5;  // what the player's spare clips become when the last one is used
constexpr float kEnemySprayFactor = 5;
constexpr float kAnimIdle = 0.05f;  // "BZWep" below this: the hands are free for a reload

// A hand target under `parent` holding the hand so the gun lies along its -Y, as the clips hold it.
platform::Ref<platform::Transform> MakeHandTarget(platform::World& world, platform::Transform& parent,
                                                  const char* name) {
    platform::GameObject& o = world.Create(name, &parent);
    o.transform().SetLocalRotation(math::Euler(-90.0f, 0.0f, 0.0f));
    return o.transformRef();
}

// The first descendant of that name, depth first.
platform::Transform* FindDeep(platform::Transform& t, std::string_view name) {
    // A child is tested before its own subtree and its later siblings, so when two parts share a
    // name the one in the earlier branch wins. The starting transform itself is not tested.
    for (platform::Transform* child : t.children()) {
        if (child->gameObject().name == name) return child;
        if (platform::Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void WeaponInfo::Awake() {
    // These names are the ones passed to Invoke below, so a renamed message must change in both
    // places or the reload it ends would not finish.
    Handles("Reload", &WeaponInfo::Reload);
    Handles("AIReload", &WeaponInfo::AIReload);
    Handles("ReloadFunction", &WeaponInfo::ReloadFunction);
    Handles("Restock", &WeaponInfo::Restock);
    audio_ = gameObject().GetComponent<platform::AudioSource>();
    // A source already on the object keeps its own settings; only one made here gets the spatial
    // setup.
    if (!audio_) {
        auto& a = gameObject().AddComponent<platform::AudioSource>();
        a.SetSpatial(true, 2, 60);
        audio_ = &a;
    }
    FindParts();
}

void WeaponInfo::FindParts() {
    // The gun model marks its muzzle and support-hand point; what the data leaves unset is made there.
    platform::Transform& root = transform();
    if (!BulletSpawner) {
        platform::Transform* muzzle = FindDeep(root, "Muzzle");
        platform::GameObject& spawner = world().Create("BulletSpawner", &root);
        if (muzzle) spawner.transform().SetPosition(muzzle->position());
        // Only the position comes from the Muzzle part. The rotation is the gun's, so the way the
        // marker was turned in the model does not affect the shots.
        spawner.transform().SetRotation(root.rotation());
        BulletSpawner = spawner.transformRef();
        if (!muzzle)
            spdlog::warn("weapon '{}': no Muzzle point; shots leave from its grip", gameObject().name);
    }
    // Comes after BulletSpawner is settled, because the muzzle point is made as its child and
    // inherits its turn towards the aim point.
    if (!bulletspawn) {
        platform::GameObject& spawn = world().Create("bulletspawn", BulletSpawner.get());
        bulletspawn = spawn.transformRef();
    }
    if (!RightHand_R) RightHand_R = MakeHandTarget(world(), root, "RightHandTarget");
    // The left-shoulder targets reuse the right-shoulder ones, so each right one has to be filled
    // first.
    if (!RightHand_L) RightHand_L = RightHand_R;
    if (!LeftHand_R) {
        if (platform::Transform* grip = FindDeep(root, "LeftGrip"))
            LeftHand_R = MakeHandTarget(world(), *grip, "LeftHandTarget");
    }
    // Stays null when the data sets neither left-hand target and the model has no LeftGrip.
    if (!LeftHand_L) LeftHand_L = LeftHand_R;
}

WeaponDetail* WeaponInfo::Detail() const { return gameObject().GetComponent<WeaponDetail>(); }

bool WeaponInfo::IsPlayerUser() const { return GunUser && GunUser->GetComponent<InputControl>(); }

// Not the opposite of IsPlayerUser: with no GunUser both are false.
bool WeaponInfo::IsEnemyUser() const { return GunUser && !GunUser->GetComponent<InputControl>(); }

platform::Animator* WeaponInfo::UserAnimator() const {
    return GunUser ? GunUser->GetComponent<platform::Animator>() : nullptr;
}

bool WeaponInfo::IsCurrentWeapon() const {
    WeaponControl* control = GunUser ? GunUser->GetComponent<WeaponControl>() : nullptr;
    return control && control->CurrentWeapon.get() == Detail();
}

void WeaponInfo::BulletSpray() {
    // With MaxSpray 1 the step is 1 for the player and 5 for an enemy, so one call moves each
    // angle by at most 0.5 or 2.5 degrees either way. The moves add up across calls and may
    // cancel.
    const float step = IsEnemyUser() ? MaxSpray * kEnemySprayFactor : MaxSpray;
    platform::Random& r = world().random();
    XRotation += r.Range(-0.5f, 0.5f) * step;
    YRotation += r.Range(-0.5f, 0.5f) * step;
}

// Integer division rounds the limit down: a clip of 30 gives 810 / 100 = 8, so the hint shows at 7
// rounds or fewer. A clip of 3 or less gives 0 and shows no hint.
bool WeaponInfo::IsReloadHints() const { return megazine > 0 && AmmoLeft < Totalammo * 27 / 100; }

void WeaponInfo::NormalObjects(bool value) {
    platform::GameObject* player = Orvane::GameSession::Current().mainPlayer.get();
    if (!player) player = GunUser.get();
    // The speed is reset for false as well; only the model part follows the argument.
    if (player)
        if (auto* a = player->GetComponent<platform::Animator>()) a->SetSpeed(1);
    if (normalObject) normalObject->SetActive(value);
}

void WeaponInfo::Update() {
    // Set from the totals rather than added to, so zeroing XRotation and YRotation straightens the
    // muzzle on the next frame, even for a gun without a user.
    if (bulletspawn) bulletspawn->SetLocalRotation(math::Euler(XRotation, YRotation, 0));
    if (!GunUser) return;
    if (IsPlayerUser()) {
        // Only the weapon in hand goes on, otherwise every carried gun would answer the same press
        // of the button.
        if (IsCurrentWeapon()) PlayerFrame();
    } else {
        EnemyFrame();
    }
}

void WeaponInfo::PlayerFrame() {
    // isAutoReload is false from the start of a reload until Reload runs. Without that test, a
    // reload begun with rounds left would get its permit back on the next frame and could start
    // twice.
    if (AmmoLeft > 0 && isAutoReload) Setreload = true;
    if (megazine <= 0) return;
    // An empty clip goes on without the button. The press counts only in its own frame, so one
    // made while the checks below refuse is not remembered.
    if (AmmoLeft > 0 && !platform::Input::GetButtonDown("Reload")) return;
    if (AmmoLeft >= Totalammo) return;
    platform::Animator* user = UserAnimator();
    const float busy = user ? user->GetFloat("BZWep") : 0.0f;
    // A user without an animator counts as idle, so a missing animation does not block the reload.
    if (world().time().time < tempReloadTime || busy >= kAnimIdle || !Setreload) return;
    if (user) user->SetTrigger("Reload");
    isAutoReload = false;
    Setreload = false;
    // The old round count stays until the message arrives, which is why firing is barred
    // separately on the next line.
    Invoke("Reload", kReloadSeconds);
    if (auto* states = GunUser->GetComponent<AnimStates>()) states->allowFire = false;
    if (Orvane::GamePlayUI* hud = Orvane::GamePlayUI::Current()) hud->WeaponReload(true);
    if (m_Animator) m_Animator->SetBool("Reload", true);
}

void WeaponInfo::EnemyFrame() {
    // The permit returns only once the clip holds rounds again, so the empty frames between the
    // trigger and AIReload cannot start a second reload.
    if (AmmoLeft > 0) Setreload = true;
    // Enemies reload only when empty, and stop for good at zero spare clips: with 3 they shoot the
    // loaded clip and three more.
    if (megazine <= 0 || AmmoLeft > 0 || !Setreload) return;
    platform::Animator* user = UserAnimator();
    if (user && user->GetFloat("BZWep") >= kAnimIdle) return;
    if (user) user->SetTrigger("Reload");
    Setreload = false;
    Invoke("AIReload", kAIReloadSeconds);
}

void WeaponInfo::Reload() {
    isAutoReload = true;
    // Rounds left in the old clip are lost: reloading with 12 of 30 gives 30, not 42, and still
    // costs a whole spare clip.
    AmmoLeft = Totalammo;
    // Starting from 3, successive reloads leave 2, 1 and then 5, so the spare-clip test in
    // PlayerFrame keeps passing.
    megazine -= 1;
    // The player's spare clips never run out: the last one brings five more.
    if (megazine < 1) megazine = kRefilledClips;
    if (GunUser && !IsEnemyUser())
        if (auto* states = GunUser->GetComponent<AnimStates>()) states->allowFire = true;
    if (Orvane::GamePlayUI* hud = Orvane::GamePlayUI::Current()) hud->WeaponReload(false);
    if (m_Animator) m_Animator->SetBool("Reload", false);
    // Brings back the model part that a rocket shot hid.
    NormalObjects(true);
}

void WeaponInfo::AIReload() {
    AmmoLeft = Totalammo;
    megazine -= 1;
}

void WeaponInfo::ReloadFunction() {
    // Spare clips, rounds left and a reload already under way are not tested here, so the caller
    // must have decided that a reload is due. It ends in Reload, like the player's own.
    if (platform::Animator* user = UserAnimator()) user->SetTrigger("Reload");
    Setreload = false;
    Invoke("Reload", kReloadSeconds);
    if (GunUser)
        if (auto* states = GunUser->GetComponent<AnimStates>()) states->allowFire = false;
}

// Assigned, not added: 2 spare clips become 7, and so would 9.
void WeaponInfo::Restock() { megazine = kRestockClips; }

void WeaponInfo::PlayShot(bool empty) {
    if (!audio_) return;
    if (empty) {
        if (!EmptyShot.empty()) audio_->PlayOneShot(EmptyShot);
        return;
    }
    auto* sounds = world().GetSystem<platform::AudioSystem>();
    if (!sounds) return;
    // The clip is fetched first instead of played by name, so that a missing sound can be noticed
    // and replaced. An empty gunShot also leads to the fallback, and if that fails too the shot is
    // silent.
    std::shared_ptr<const platform::AudioClip> clip = gunShot.empty() ? nullptr : sounds->GetClip(gunShot);
    if (!clip && !gunShotFallback.empty()) clip = sounds->GetClip(gunShotFallback);
    if (clip) audio_->PlayOneShot(clip);
}

void WeaponInfo::FixedUpdate() {
    if (!GunUser) return;
    if (IsPlayerUser()) {
        // Without a camera there is no aim point, and the muzzle keeps the gun's own forward.
        if (AimFromCamera() && BulletSpawner) BulletSpawner->LookAt(crosshairPoint);
    }
    // An enemy's brain turns its weapon itself (its target raised by a metre) until it can say so here.
}

void WeaponInfo::SwitchBar(platform::Component* bar) {
    // Reads null once the bar has been destroyed along with its character, so there is nothing to
    // switch off.
    platform::Component* previous = last_PersonAimed.get();
    if (previous && previous != bar)
        if (auto* b = dynamic_cast<Orvane::OverheadBar*>(previous)) b->TurnONGUI(false);
    last_PersonAimed = bar;
    if (bar)
        if (auto* b = dynamic_cast<Orvane::OverheadBar*>(bar)) b->TurnONGUI(true);
}

bool WeaponInfo::AimFromCamera() {
    // GunUser must be set; FixedUpdate checks it before calling.
    InputControl* input = GunUser->GetComponent<InputControl>();
    platform::GameObject* camera = input ? input->Mcamera.get() : nullptr;
    if (!camera) return false;
    const platform::Transform& cam = camera->transform();
    // Colliders within the first 3 metres of the camera are passed over, so something close to the
    // lens does not become the aim point.
    const glm::vec3 origin = cam.position() + cam.forward() * kAimStart;
    platform::RaycastHit hit;
    // The same layers as the shot itself: a character's capsule would hold the aim short of its
    // hit boxes (and of its health bar).
    if (!platform::Physics::Raycast(origin, cam.forward(), hit, platform::Physics::kInfinity,
                                    HitBoxes::ShotLayers())) {
        // Measured from the ray's start, so the point lies 3 + 100 = 103 metres from the camera.
        crosshairPoint = origin + cam.forward() * kMissDistance;
        SwitchBar(nullptr);
        return true;
    }
    platform::GameObject* hitObject = hit.gameObject();
    const bool ownCollider = hitObject && hitObject->transform().IsChildOf(GunUser->transform());
    Hitmark* box = hitObject ? hitObject->GetComponent<Hitmark>() : nullptr;
    Health* owner = box ? box->HealthScript.get() : nullptr;
    // The user's own body keeps the last point: the view passing the commando's shoulder must not
    // pull the muzzle into it.
    if (ownCollider || (owner && &owner->gameObject() == GunUser.get())) {
        SwitchBar(nullptr);
        // True although the point is unchanged: the caller still turns the muzzle to the old world
        // point, which keeps the aim steady while the gun moves.
        return true;
    }
    crosshairPoint = hit.point;
    // A surface without a hit box, such as a wall, is still aimed at but has no bar to show.
    if (!box) {
        SwitchBar(nullptr);
        return true;
    }
    // A hit box with no Health linked stands in for its character, and the bar is searched for
    // beneath it.
    platform::GameObject& character = owner ? owner->gameObject() : *hitObject;
    auto* bar = character.GetComponentInChildren<Orvane::OverheadBar>();
    auto* barComponent = dynamic_cast<platform::Component*>(bar);
    SwitchBar(barComponent);
    // Raised again on each physics step while a bar is under the aim, so listeners must accept
    // repeats.
    if (barComponent) Orvane::GameSession::Current().tutorialStepDone.Raise(Orvane::TutorialStep::Aim);
    return true;
}

void WeaponInfo::Describe(platform::Fields& f) {
    f.Field("LeftHand_R", LeftHand_R,
            {.doc = "support hand, right shoulder; made at the gun's LeftGrip when unset"});
    f.Field("RightHand_R", RightHand_R,
            {.doc = "grip hand, right shoulder; made at the gun's origin when unset"});
    f.Field("LeftHand_L", LeftHand_L);
    f.Field("RightHand_L", RightHand_L);
    f.Field("GunUser", GunUser, {.doc = "the character holding it (the weapon control sets its own)"});
    f.Field("Damage", Damage, {.min = 0, .doc = "hit points of one shot before the hit box multiplier"});
    // A muzzle point set in the data should sit under BulletSpawner, or turning that towards the
    // aim point will not move it.
    f.Field("bulletspawn", bulletspawn, {.doc = "muzzle point; made under BulletSpawner when unset"});
    f.Field("BulletSpawner", BulletSpawner,
            {.doc = "faces the aim point; made at the gun's Muzzle when unset"});
    f.Field("AmmoLeft", AmmoLeft, {.min = 0, .doc = "rounds in the clip"});
    f.Field("Totalammo", Totalammo, {.min = 0, .doc = "clip size"});
    f.Field("megazine", megazine, {.min = 0, .doc = "spare clips"});
    f.Field("gunShot", gunShot, {.doc = "shot sound name"});
    f.Field("gunShotFallback", gunShotFallback,
            {.doc = "sound played when gunShot is not in the sounds folder"});
    f.Field("EmptyShot", EmptyShot, {.doc = "empty-click sound name"});
    // The same 0 to 1 range that WeaponDetail::SetDetail clamps an upgraded rate to.
    f.Field("fireRate", fireRate, {.min = 0, .max = 1, .doc = "seconds between shots"});
    f.Field("reloadDelay", reloadDelay,
            {.min = 0, .doc = "seconds after the last shot before an empty clip reloads"});
    f.Field("recoilVector", recoilVector, {.doc = "metres, aim placement push per shot"});
    f.Field("recoilAmount", recoilAmount, {.min = 0, .doc = "metres, blind-fire push per shot"});
    f.Field("recoilRecoverTime", recoilRecoverTime,
            {.min = 0, .doc = "seconds, smoothing of the recoil's return"});
    f.Field("MaxSpray", MaxSpray, {.min = 0, .doc = "degrees, spray step per shot"});
    f.Field("m_Animator", m_Animator, {.doc = "the weapon model's own animation, if any"});
    f.Field("normalObject", normalObject, {.doc = "shown when ready, hidden after a rocket shot"});
}
