#include "HeadlessBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "MissionOutcome.h"
#include "game/ai/StaticEnemy.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/core/GameSession.h"
#include "game/gameplay/GameController.h"
#include "game/inventory/InstantPurchase.h"
#include "game/missions/MissionHandler.h"
#include "game/player/AnimStates.h"
#include "game/player/CameraRig.h"
#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/player/InputControl.h"
#include "game/player/KeySystem.h"
#include "game/player/PickUpItem.h"
#include "game/ui/GamePlayUI.h"
#include "game/weapons/ObjectHealth.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/input/VirtualInput.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace math = platform::math;

namespace {

constexpr float kEyeProbeMargin = 0.6f;     // metres short of the target a wall may be and not hide it
constexpr float kCornerReached = 1.2f;      // metres from a path corner that count as there
constexpr float kRepathEvery = 0.75f;       // seconds between path queries
constexpr float kAutomaticFireRate = 0.2f;  // seconds between shots at or under which a gun is automatic
constexpr float kTargetMemory = 0.8f;       // seconds a target out of sight is still followed
constexpr float kWalk = 0.9f;               // "Vertical" as the W key gives it: a walk, not a sprint
constexpr float kRun = 1.0f;                // the stick at full tilt: a run
constexpr float kGunHeight = 1.5f;          // metres above a gangster's feet his rifle fires from
constexpr float kChestHeight = 1.0f;        // metres above the commando's feet the gangsters aim at
constexpr float kHeadHeight = 1.6f;         // and where his head is
constexpr float kEyeHeight = 1.7f;          // metres above the feet a player's view is, roughly
constexpr float kCoverEvery = 0.5f;         // seconds between looks for a better place to stand
constexpr float kCoverReached = 0.7f;       // metres from the chosen place that count as there
constexpr float kCoverRun = 2.0f;           // metres from it beyond which the bot runs there
constexpr int kCoverDirections = 16;
constexpr float kDodgeStep = 3.0f;           // metres stepped across a rocket's path
constexpr float kLullReload = 0.7f;          // of the clip: below it a lull is used to reload
constexpr float kShortBurstsBeyond = 25.0f;  // metres beyond which bursts are short
constexpr float kRunSpeed = 3.5f;            // metres a second the commando runs, roughly
constexpr float kHideMargin = 0.8f;          // seconds kept in hand when leaving a gunman's line
constexpr float kCoverDetour = 1.8f;         // a way to cover this many times the search's reach is too long
constexpr float kPlantPressDelay = 0.3f;     // seconds after the close-up opens before the control is pressed
constexpr float kLongestHold = 14;           // seconds: longer than any plant or defuse takes
constexpr float kAtBomb = 1.0f;              // metres from the marker on a bomb that count as there

platform::VirtualInput* Pad() { return platform::VirtualInput::Current(); }

Orvane::GameController* Controller() { return Orvane::GameController::Instance(); }

platform::GameObject* Commando() { return Orvane::GameSession::Current().commando.get(); }

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// The view's yaw and pitch (degrees, the rig's convention: pitch grows looking down) towards `to`.
void Angles(const glm::vec3& from, const glm::vec3& to, float& yaw, float& pitch) {
    const glm::vec3 d = to - from;
    yaw = glm::degrees(std::atan2(d.x, d.z));
    pitch = -glm::degrees(std::atan2(d.y, glm::length(Flat(d))));
}

// Nothing but people stands between `from` and `to`: walls, cars and crates stop a bullet, a
// gangster in the way steps aside a moment later and the commando is where the line ends.
bool ClearLine(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    if (length < 0.6f) return true;
    const glm::vec3 dir = d / length;
    // Out of the shooter's own capsule first.
    const glm::vec3 start = from + dir * 0.5f;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(start, dir, hit, length - 0.5f, platform::kDefaultQueryLayers,
                                    platform::QueryTriggers::Ignore, Commando()))
        return true;
    if (hit.distance >= length - 0.5f - kEyeProbeMargin) return true;
    platform::GameObject* object = hit.gameObject();
    return object && (object->GetComponentInParent<TDKAI_Brain>() ||
                      object->GetComponentInParent<Orvane::ObjectHealth>());
}

}  // namespace

void HeadlessBot::OnDestroy() {
    ReleaseEverything();
    HoldUse(false);
    if (weapons_) weapons_->ShotTaken.Remove(this, &HeadlessBot::OnShot);
}

void HeadlessBot::OnShot(WeaponDetail*) {
    ++stats_.shots;
    if (platform::GameObject* commando = Commando(); commando && target_)
        spdlog::debug("bot: shot at {:.1f} s, target {:.1f} m away", world().time().time,
                      glm::distance(commando->transform().position(), target_->transform().position()));
    if (burstShots_ > 0) --burstShots_;
}

void HeadlessBot::Tap(const char* button) {
    if (platform::VirtualInput* pad = Pad()) pad->PressButton(button);
    tapped_.push_back(button);
}

void HeadlessBot::ReleaseEverything() {
    platform::VirtualInput* pad = Pad();
    if (!pad) return;
    for (const char* b : {"Fire1", "Crouch", "Reload", "Health", "Sprint", "Zoom"})
        if (pad->HasButton(b)) pad->ReleaseButton(b);
    for (const char* a : {"Mouse X", "Mouse Y", "Vertical", "Horizontal"})
        if (pad->HasAxis(a)) pad->ClearAxis(a);
    pendingYaw_ = pendingPitch_ = 0;
    fireHeld_ = false;
}

glm::vec3 HeadlessBot::AimPoint(platform::GameObject& enemy, bool head) {
    // The head, where one shot of most guns takes a gangster down, or the chest, the larger target
    // (a crouched gangster's parts are lower).
    if (auto* body = enemy.GetComponent<HumanoidBody>())
        if (platform::GameObject* part =
                body->Part(head ? platform::HumanBone::Head : platform::HumanBone::Chest))
            return part->transform().position();
    // A machine (a gunship, a helicopter): the middle of its hull.
    if (!enemy.GetComponent<TDKAI_Brain>())
        for (platform::Collider* shape : enemy.GetComponents<platform::Collider>())
            if (!shape->isTrigger()) return shape->bounds().center;
    return enemy.transform().position() + glm::vec3(0, head ? 1.65f : 1.3f, 0);
}

const bot::Foe* HeadlessBot::FoeOf(const platform::GameObject* object) const {
    for (const bot::Foe& foe : foes_)
        if (foe.object == object) return &foe;
    return nullptr;
}

bool HeadlessBot::Visible(platform::GameObject& enemy, const glm::vec3& eye) const {
    const glm::vec3 to = AimPoint(enemy, false) - eye;
    const float distance = glm::length(to);
    // Armour stands out further off: a rooftop gunman's aim line, a gunship.
    const bot::Foe* foe = FoeOf(&enemy);
    const float range = foe && foe->armoured ? std::max(sightRange, armouredReach) : sightRange;
    if (distance > range || distance < 1e-3f) return distance < 1e-3f;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(eye, to / distance, hit, distance, platform::kDefaultQueryLayers,
                                    platform::QueryTriggers::Ignore, Commando()))
        return true;
    if (hit.distance >= distance - kEyeProbeMargin) return true;
    // The ray stopped on the enemy itself (its capsule or a part of it).
    for (platform::Transform* t = hit.transform(); t; t = t->parent())
        if (t == &enemy.transform()) return true;
    return false;
}

float HeadlessBot::Reach(const bot::Foe& foe) const {
    // A rooftop rifle or launcher carries across a street; a gangster's spray does not.
    return foe.armoured ? armouredReach : threatRange;
}

int HeadlessBot::Exposure(const glm::vec3& feet, int* armoured) const {
    int exposed = 0;
    if (armoured) *armoured = 0;
    for (const bot::Foe& foe : foes_) {
        const glm::vec3 at = foe.object->transform().position();
        if (glm::distance(at, feet) > Reach(foe)) continue;
        // The chest is what they aim at; the head, which their spray reaches, is where a round
        // does four times the harm.
        const glm::vec3 gun = foe.armoured ? AimPoint(*foe.object, false) : at + glm::vec3(0, kGunHeight, 0);
        if (ClearLine(gun, feet + glm::vec3(0, kChestHeight, 0)) ||
            ClearLine(gun, feet + glm::vec3(0, kHeadHeight, 0))) {
            ++exposed;
            if (armoured && foe.armoured) ++*armoured;
        }
    }
    return exposed;
}

bool HeadlessBot::SeesAnEnemy(const glm::vec3& feet) const {
    for (const bot::Foe& foe : foes_) {
        const glm::vec3 chest = AimPoint(*foe.object, false);
        // A scoped or rifled shot carries to a rooftop gunman across the street.
        if (glm::distance(chest, feet) > (foe.armoured ? armouredReach : engageRange)) continue;
        if (ClearLine(feet + glm::vec3(0, kEyeHeight, 0), chest)) return true;
    }
    return false;
}

// Lower is better: every gangster with a clear shot weighs most, then (when fighting) a place from
// which none can be shot at, then the way there, then being near the gangsters at all.
float HeadlessBot::CoverScore(const glm::vec3& at, const glm::vec3& spot, bool fight) const {
    int armoured = 0;
    int exposed = Exposure(spot, &armoured);
    if (glm::length(Flat(spot - at)) < kCoverReached) {
        exposed = std::max(exposed, static_cast<int>(aimers_.size()));
        armoured = std::max(armoured, static_cast<int>(aimers_.size()));
    }
    // A rooftop gunman's line may be stood in for the seconds of his count, to shoot him from:
    // fighting, it weighs less than seeing nobody.
    const float armourWeight = fight ? 3.0f : 10.0f;
    float score = 10.0f * static_cast<float>(exposed - armoured) +
                  armourWeight * static_cast<float>(armoured) + 0.5f * glm::distance(at, spot);
    if (fight && !SeesAnEnemy(spot)) score += 6;
    for (const bot::Foe& foe : foes_) {
        const float d = glm::distance(foe.object->transform().position(), spot);
        if (d < threatRange) score += 0.1f * (threatRange - d);
    }
    return score;
}

// The places within reach on foot: straight walks out along the mesh in every direction, stopping
// at the walls (where cover is), and some way along each.
void HeadlessBot::ChooseHide(const glm::vec3& at) {
    hideRun_ = -1;
    auto* nav = world().GetSystem<platform::NavSystem>();
    if (!nav || !nav->ready()) return;
    // The nearest place by the way there out of every rooftop gunman's line (and no more in a
    // gangster's than here).
    const int footHere = Exposure(at) - static_cast<int>(aimers_.size());
    for (const float r : {2.0f, 4.0f, 6.0f, coverSearch, 1.5f * coverSearch})
        for (int i = 0; i < kCoverDirections; ++i)
            for (const float drop : {0.0f, -1.5f, -3.0f}) {
                const float a = 6.2831853f * static_cast<float>(i) / kCoverDirections;
                const auto onMesh =
                    nav->SamplePosition(at + glm::vec3(std::sin(a) * r, drop, std::cos(a) * r), 1.0f);
                if (!onMesh) continue;
                const glm::vec3 spot = onMesh->position;
                if (hideRun_ >= 0 && glm::distance(at, spot) >= hideRun_) continue;
                int armoured = 0;
                const int exposed = Exposure(spot, &armoured);
                if (armoured > 0 || exposed - armoured > std::max(footHere, 0)) continue;
                const platform::NavPath way = nav->CalculatePath(at, spot);
                if (way.status != platform::NavPathStatus::Complete) continue;
                const float length = way.Length();
                // A place a whole count's run away is no hiding place: he fires before it is reached.
                if (length > kRunSpeed * (countLength - 2 * kHideMargin)) continue;
                if (hideRun_ >= 0 && length >= hideRun_) continue;
                hideRun_ = length;
                hideSpot_ = spot;
            }
}

void HeadlessBot::ChooseCover(const glm::vec3& at, bool fight) {
    auto* nav = world().GetSystem<platform::NavSystem>();
    if (!nav || !nav->ready()) return;
    glm::vec3 best = at;
    float bestScore = CoverScore(at, at, fight);
    for (int i = 0; i < kCoverDirections; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kCoverDirections;
        const glm::vec3 far = at + glm::vec3(std::sin(a), 0, std::cos(a)) * coverSearch;
        const platform::NavMeshHit walk = nav->Raycast(at, far);
        const glm::vec3 end = walk.hit ? walk.position : far;
        for (const float f : {0.35f, 0.7f, 1.0f}) {
            const glm::vec3 spot = at + (end - at) * f;
            if (glm::length(Flat(spot - at)) < 1.0f) continue;
            const float score = CoverScore(at, spot, fight);
            if (score < bestScore) bestScore = score, best = spot;
        }
    }
    // Out of a rooftop gunman's line the way may turn: down the stairs behind a roof, round a
    // corner. Points about the commando, and below him, each taken when a short run reaches it.
    if (!aimers_.empty() || !fight) {
        for (const float r : {3.0f, 6.0f, coverSearch})
            for (int i = 0; i < kCoverDirections; i += 2)
                for (const float drop : {0.0f, -1.5f, -3.0f}) {
                    const float a = 6.2831853f * static_cast<float>(i) / kCoverDirections;
                    const auto onMesh =
                        nav->SamplePosition(at + glm::vec3(std::sin(a) * r, drop, std::cos(a) * r), 1.0f);
                    if (!onMesh) continue;
                    const glm::vec3 spot = onMesh->position;
                    if (glm::length(Flat(spot - at)) < 1.0f) continue;
                    float score = CoverScore(at, spot, fight);
                    if (score >= bestScore) continue;
                    const platform::NavPath way = nav->CalculatePath(at, spot);
                    if (way.status != platform::NavPathStatus::Complete) continue;
                    const float length = way.Length();
                    if (length > kCoverDetour * coverSearch) continue;
                    score += 0.5f * (length - glm::distance(at, spot));
                    if (score < bestScore) bestScore = score, best = spot;
                }
    }
    // The place already chosen is kept unless another is clearly better: no dithering between two.
    if (hasCover_ && CoverScore(at, cover_, fight) <= bestScore + 1.5f) return;
    cover_ = best;
    hasCover_ = true;
}

void HeadlessBot::Observe(float dt) {
    // What the HUD shows: the kill counter, the health bar; the enemies' bars show them hurt.
    if (auto* handler = Controller()->missionHandler.get()) stats_.kills = handler->KillCount();
    if (platform::GameObject* commando = Commando())
        if (auto* health = commando->GetComponent<Health>()) {
            if (lastHealth_ >= 0 && health->health < lastHealth_) {
                stats_.healthLost += lastHealth_ - health->health;
                spdlog::debug("bot: hit for {:.0f} at {:.1f} s, {:.0f} left", lastHealth_ - health->health,
                              world().time().time, health->health);
            }
            lastHealth_ = health->health;
            stats_.healthLeft = health->health;
        }
    // Everyone seen once is watched to the end: the shot that fells a gangster takes health off too.
    std::erase_if(contacts_, [](const Contact& c) { return !c.foe; });
    for (Contact& known : contacts_) {
        const float health = bot::HealthOf({known.foe.get(), known.armoured});
        // One hit a shot at most: a gangster also loses health to what else hurts him (a blast).
        if (health < known.lastHealth && stats_.hits < stats_.shots) ++stats_.hits;
        known.lastHealth = health;
    }
    for (const bot::Foe& foe : foes_)
        if (std::none_of(contacts_.begin(), contacts_.end(),
                         [&](const Contact& c) { return c.foe.get() == foe.object; }))
            contacts_.push_back(
                {platform::Ref<platform::GameObject>(foe.object), foe.armoured, bot::HealthOf(foe)});
    sinceSeen_ += dt;
}

void HeadlessBot::Look(float dt, glm::vec3 at, float rate) {
    platform::VirtualInput* pad = Pad();
    auto* rig = world().FindObjectOfType<CameraRig>();
    platform::Camera* camera = platform::Camera::Main(world());
    if (!pad || !rig || !camera) return;
    float yaw = 0, pitch = 0;
    Angles(camera->transform().position(), at, yaw, pitch);
    yaw += errorYaw_;
    pitch += errorPitch_;
    const float s = rig->getSensitivity();
    const float most = rate * dt;
    // The axes are read at the start of the next frame: the turn asked for last frame is still to
    // come, and asking for it again would swing the view past the mark and back.
    const float dYaw = std::clamp(math::DeltaAngle(rig->yaw() + pendingYaw_, yaw), -most, most);
    const float dPitch = std::clamp(pitch - (rig->pitch() + pendingPitch_), -most, most);
    // The rig turns by sensitivity x axis each frame; "Mouse Y" grows looking up.
    pad->SetAxis("Mouse X", s > 0 ? dYaw / s : 0);
    pad->SetAxis("Mouse Y", s > 0 ? -dPitch / s : 0);
    pendingYaw_ = s > 0 ? dYaw : 0;
    pendingPitch_ = s > 0 ? dPitch : 0;
}

void HeadlessBot::Fight(float dt) {
    platform::VirtualInput* pad = Pad();
    platform::GameObject* commando = Commando();
    platform::Camera* camera = platform::Camera::Main(world());
    if (!pad || !commando || !camera) return;
    const glm::vec3 eye = camera->transform().position();
    auto* weapons = commando->GetComponent<WeaponControl>();
    if (weapons && weapons != weapons_.get()) {
        // Counted as the HUD's shot feedback sees them; the commando may be made anew on a restart.
        if (weapons_) weapons_->ShotTaken.Remove(this, &HeadlessBot::OnShot);
        weapons->ShotTaken.Add(this, &HeadlessBot::OnShot);
        weapons_ = platform::Ref<WeaponControl>(weapons);
    }
    // The mission's own gun: the one in hand when the fight begins.
    if (primaryWeapon_ < 0 && weapons) primaryWeapon_ = weapons->WeaponIndex;
    WeaponInfo* gun = weapons ? weapons->CurrentInfo() : nullptr;
    platform::Random& random = world().random();

    // The nearest enemy in sight; a target being tracked keeps the bot's attention while it stays in
    // sight.
    // Only what a gun on hand can hurt is shot at; the rest is only kept out of the line of fire.
    const std::vector<int> onHand = weapons ? weapons->WeaponsOnHand() : std::vector<int>{};
    platform::GameObject* seen = nullptr;
    float nearest = 1e9f;
    bool targetSeen = false;
    for (const bot::Foe& foe : foes_) {
        if (bot::WeaponFor(foe, onHand, weapons ? weapons->WeaponIndex : -1, primaryWeapon_) < 0) continue;
        if (!Visible(*foe.object, eye)) continue;
        const float d = glm::distance(foe.object->transform().position(), commando->transform().position());
        if (foe.object == target_.get()) targetSeen = true;
        if (d < nearest) nearest = d, seen = foe.object;
    }
    // The one being fought keeps the bot's attention while it is alive and was in sight a moment
    // ago, unless another comes much nearer: a player does not flick between two gangsters.
    platform::GameObject* current = target_ && FoeOf(target_.get()) ? target_.get() : nullptr;
    targetLost_ = targetSeen ? 0 : targetLost_ + dt;
    if (current && targetLost_ < kTargetMemory) {
        const float d = glm::distance(current->transform().position(), commando->transform().position());
        if (!seen || nearest > 0.5f * d) seen = current;
    }
    if (seen != target_.get()) {
        target_ = seen ? platform::Ref<platform::GameObject>(seen) : platform::Ref<platform::GameObject>();
        targetLost_ = 0;
        // The same gangster back in sight a moment after he was lost is still in the bot's mind.
        const bool again = seen && seen == lastTarget_.get() && sinceSeen_ < 2.0f;
        if (seen) lastTarget_ = platform::Ref<platform::GameObject>(seen);
        if (seen && !again) {
            // A fresh target: a moment to react, then a rough first aim that tracking narrows.
            reaction_ = random.Range(reactionMin, reactionMax);
            const float error = random.Range(aimErrorMin, aimErrorMax);
            const float angle = random.Range(0.0f, 6.2831853f);
            errorYaw_ = error * std::cos(angle);
            errorPitch_ = error * std::sin(angle) * 0.5f;
        }
    }

    packCooldown_ -= dt;
    auto* health = commando->GetComponent<Health>();
    auto* control = commando->GetComponent<InputControl>();
    const float maxHealth = health ? std::max(health->maxHealth, 1.0f) : 100;
    const bool hurt = health && health->health < lowHealth * maxHealth;
    const glm::vec3 at = commando->transform().position();
    // A gunman whose ring is under the commando has his line on him, whatever the reckoning says.
    aimers_ = bot::AimedBy(world());
    exposedHere_ = std::max(Exposure(at), static_cast<int>(aimers_.size()));
    // A pack when hurt and nobody has a shot at the commando (or he would not live to find cover),
    // as long as it would not be wasted (the game refuses a pack above the pack's worth of lost
    // health).
    if (hurt && control && control->IsHealthPack() &&
        health->maxHealth - health->health >= control->healthInPack)
        if (packCooldown_ <= 0) {
            Tap("Health");
            packCooldown_ = 2.0f;
        }

    const bool reloading = gun && gun->AmmoLeft <= 0;
    const bool lowOnAmmo =
        gun && gun->AmmoLeft < std::max(1.0f, lowAmmo * static_cast<float>(gun->Totalammo));
    needs_.health = hurt;
    needs_.ammo = lowOnAmmo;
    needs_.onHand = onHand;
    needs_.wantsRockets = false;
    for (const bot::Foe& foe : foes_)
        if (bot::WeaponFor(foe, onHand, weapons ? weapons->WeaponIndex : -1, primaryWeapon_) < 0 &&
            bot::WeaponHurts(foe, static_cast<int>(Orvane::Enum::InventoryType::RPG)))
            needs_.wantsRockets = true;
    // A lull with a part-spent clip is a reload too: the next wave, or a gunman on a roof, may come
    // before the clip would run low.
    const bool lull = !target_ && exposedHere_ == 0 && sinceSeen_ > 0.3f && gun &&
                      static_cast<float>(gun->AmmoLeft) < kLullReload * static_cast<float>(gun->Totalammo);
    if (gun && gun->AmmoLeft < gun->Totalammo &&
        (reloading || lull || (lowOnAmmo && (!target_ || exposedHere_ == 0))))
        Tap("Reload");

    // Gangsters within reach: stand where the fewest of them have a shot, fighting from there, or
    // out of every line of fire while empty or hurt with a pack to use.
    bool threatened = false;
    for (const bot::Foe& foe : foes_)
        if (glm::distance(foe.object->transform().position(), at) < Reach(foe)) threatened = true;
    // A rooftop gunman fires once his aim has stayed on the commando for some seconds (his line
    // and the ring on the commando show it): the line is broken before then, out of the fight a
    // moment, and taken up again.
    // Each gunman counts for himself, while the HUD shows one count: the bot keeps time of each
    // ring, and heeds the HUD too (a count may have run while the commando was busy).
    std::erase_if(marks_, [&](const Mark& m) {
        return !m.by || std::find(aimers_.begin(), aimers_.end(), m.by.get()) == aimers_.end();
    });
    markedFor_ = 0;
    for (platform::GameObject* aimer : aimers_) {
        auto mark =
            std::find_if(marks_.begin(), marks_.end(), [&](const Mark& m) { return m.by.get() == aimer; });
        if (mark == marks_.end())
            mark = marks_.insert(marks_.end(), {platform::Ref<platform::GameObject>(aimer), 0});
        mark->seconds += dt;
        markedFor_ = std::max(markedFor_, mark->seconds);
    }
    // The line is broken in time to reach the nearest place out of it at a run: the seconds left on
    // the count (his, as the bot keeps it, or the HUD's) against the way there.
    const int countdown = aimers_.empty() ? -1 : bot::CountdownShown();
    hideClock_ -= dt;
    if (aimers_.empty()) {
        hideRun_ = -1;
    } else if (hideClock_ <= 0 && hideFor_ <= 0) {
        hideClock_ = kCoverEvery;
        ChooseHide(at);
    }
    float secondsLeft = countLength - markedFor_;
    // The HUD cuts to whole seconds: "00 : 01" is at least one left.
    if (countdown >= 0) secondsLeft = std::min(secondsLeft, static_cast<float>(countdown));
    // With nowhere out of his line within reach, running only loses the shots that could drop him.
    const float needed = hideRun_ / kRunSpeed + kHideMargin;
    if (!aimers_.empty() && hideRun_ >= 0 && secondsLeft <= std::max(needed, 1.0f + kHideMargin)) {
        if (hideFor_ <= 0) {
            spdlog::debug("bot: marked by a rooftop gunman, {} s on his count: into cover {:.1f} m off",
                          countdown, hideRun_);
            cover_ = hideSpot_, hasCover_ = true, coverClock_ = needed;
        }
        hideFor_ = hideTime;
    }
    hideFor_ -= dt;
    // Out of a gunman's line before his count runs out: a run, the sights up and the trigger let go
    // (aiming slows the commando to a creep).
    const bool hiding = hideFor_ > 0;
    const bool fight = !reloading && !hiding;
    coverClock_ -= dt;
    // A place chosen from somewhere else is no longer near enough to judge.
    // A stand-off where nobody gets hurt for long ends with the bot pushing on, out of cover.
    stall_ = threatened && lastHealth_ >= 0 ? stall_ + dt : 0;
    if (stats_.hits != stallHits_ || stats_.kills != stallKills_ || stats_.healthLost != stallLost_)
        stall_ = 0;
    stallLost_ = stats_.healthLost;
    stallHits_ = stats_.hits;
    stallKills_ = stats_.kills;
    if (stall_ > 8) push_ = 4, stall_ = 0;
    push_ -= dt;
    if (push_ > 0) threatened = false;
    if (!threatened || (hasCover_ && glm::distance(cover_, at) > coverSearch + 1.0f)) {
        hasCover_ = false;
    } else if (coverClock_ <= 0 || !hasCover_) {
        coverClock_ = kCoverEvery;
        ChooseCover(at, fight);
    }
    rush_ = false;
    // Far from the place chosen: a run there, the sights down (aiming slows the walk to a creep).
    // A run does not shoot: only out of the fight (empty, or hurt with a pack to use) is it a run.
    const bool relocating = !fight && hasCover_ && glm::length(Flat(cover_ - at)) > kCoverRun;

    // Down, out of the line of fire, while the gun is empty or the commando hurt.
    const bool crouch = target_ && (reloading || hurt);
    if (crouch != crouching_) {
        crouching_ = crouch;
        if (crouch)
            pad->PressButton("Crouch");
        else
            pad->ReleaseButton("Crouch");
    }

    // Aiming down the sights ("Zoom", the right mouse button) while fighting: the shots then go
    // where the view points, from the first frame "Fire1" is held.
    zoomWait_ -= dt;
    auto* states = commando->GetComponent<AnimStates>();
    // The gun that hurts the target, when another is in hand: sights down and the trigger let go
    // first (an aimed gun is not changed), then its number key.
    const bool switching = ChooseWeapon(dt, states && (states->Zooming || fireHeld_));
    const bool wantZoom = !relocating && !switching && !hiding &&
                          (target_ ? reaction_ <= 0 && !reloading : sinceSeen_ < 1.5f && zoomed_);
    if (states && zoomWait_ <= 0 && wantZoom != states->Zooming) {
        Tap("Zoom");
        zoomWait_ = 0.4f;
    }
    zoomed_ = states && states->Zooming;

    if (!target_) {
        traceClock_ += dt;
        if (traceClock_ >= 1.0f) {
            traceClock_ = 0;
            spdlog::debug(
                "bot: nobody in sight, at {:.1f} {:.1f}, {} with a shot at it, cover {} {:.1f} m off, "
                "against a "
                "wall {}",
                at.x, at.z, exposedHere_, hasCover_, glm::distance(cover_, at), states && states->InCover);
        }
        if (fireHeld_) pad->ReleaseButton("Fire1");
        fireHeld_ = false;
        burstShots_ = 0;
        // His red line runs to the commando: the view follows it back to him.
        if (!aimers_.empty()) {
            looking_ = true;
            lookAt_ = AimPoint(*aimers_.front(), false);
        }
        // Shot at by someone out of sight, or empty or hurt: into cover; a rooftop gunman known to
        // be about: to where he can be shot from; else on with the mission.
        const bool peek = fight && hasCover_ &&
                          std::any_of(foes_.begin(), foes_.end(),
                                      [](const bot::Foe& f) {
                                          return f.armoured && f.object->GetComponent<Orvane::StaticEnemy>();
                                      }) &&
                          SeesAnEnemy(cover_);
        if (hasCover_ && (!fight || exposedHere_ > 0 || peek) &&
            glm::length(Flat(cover_ - at)) > kCoverReached) {
            moving_ = true;
            moveTo_ = cover_;
            rush_ = true;
            if (hiding) looking_ = false;
        } else {
            hasCover_ = false;
        }
        return;
    }
    platform::GameObject& enemy = *target_;
    // Armour takes a shot's damage wherever it lands: the body, the larger mark.
    const bot::Foe* targetFoe = FoeOf(&enemy);
    const bool headShot = aimHead && !(targetFoe && targetFoe->armoured);
    looking_ = true;
    lookAt_ = AimPoint(enemy, headShot);
    const bool inSight = Visible(enemy, eye);
    if (inSight) sinceSeen_ = 0;
    const float settle = std::exp(-dt / std::max(aimSettle, 1e-3f));
    if (reaction_ > 0) {
        reaction_ -= dt;
    } else {
        errorYaw_ *= settle;
        errorPitch_ *= settle;
    }

    // Closing in while far; standing and shooting when near.
    const float distance = glm::distance(enemy.transform().position(), commando->transform().position());
    // Fighting, the bot moves for cover only when more than one gangster has a shot at it: one it
    // fights where it stands, backing off when he comes near.
    if (hasCover_ && (!fight || exposedHere_ >= 2)) {
        if (glm::length(Flat(cover_ - at)) > kCoverReached) {
            moving_ = true;
            moveTo_ = cover_;
            rush_ = relocating || exposedHere_ > 0 || hiding;
        }
    } else if (distance > engageRange || !inSight) {
        moving_ = true;
        moveTo_ = enemy.transform().position();
    } else if (distance < keepAway) {
        // Too near: their spray hits more the closer they are, so the bot backs away while shooting.
        const glm::vec3 away = commando->transform().position() - enemy.transform().position();
        moving_ = true;
        moveTo_ = commando->transform().position() + math::SafeNormalize(glm::vec3(away.x, 0, away.z)) * 6.0f;
    }

    // Fire when the crosshair is on the body: within the angle the chest takes up at that distance.
    float yaw = 0, pitch = 0;
    Angles(eye, lookAt_, yaw, pitch);
    const glm::vec3 forward = camera->transform().forward();
    const float camYaw = glm::degrees(std::atan2(forward.x, forward.z));
    const float camPitch = -glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    const float off = std::hypot(math::DeltaAngle(camYaw, yaw), camPitch - pitch);
    // A single shot waits for the head; a burst starts on the upper body and its spray climbs.
    const bool automatic = gun && gun->fireRate <= kAutomaticFireRate;
    const float radius = automatic || !headShot ? bodyRadius : headRadius;
    const float onBody = glm::degrees(std::atan2(radius, std::max(distance, 1.0f))) + 0.1f;
    const bool onTarget = reaction_ <= 0 && off < onBody && !reloading && inSight && !switching && !hiding;
    // Stopped facing a wall the commando takes cover against it and no longer turns to a gangster
    // beside or behind him: a step back out of it.
    if (states && states->InCover && off > 30) {
        moving_ = true;
        rush_ = true;
        moveTo_ = at - commando->transform().forward() * 3.0f;
    }
    traceClock_ += dt;
    if (traceClock_ >= 1.0f) {
        traceClock_ = 0;
        spdlog::debug(
            "bot: target {:.1f} m, {:.2f} deg off (on within {:.2f}), error {:.2f}/{:.2f}, ammo {}, at "
            "{:.0f} {:.0f}, {} with a shot at it, cover {} {:.1f} m off",
            distance, off, onBody, errorYaw_, errorPitch_, gun ? gun->AmmoLeft : -1,
            commando->transform().position().x, commando->transform().position().z, exposedHere_, hasCover_,
            glm::distance(cover_, at));
    }

    // On the way out of a gunman's line the commando turns his back and runs flat out (only a run
    // straight ahead is a sprint), as a player does.
    if (hiding && moving_) looking_ = false;

    firePause_ -= dt;
    if (fireHeld_ && (burstShots_ <= 0 || !onTarget)) {
        pad->ReleaseButton("Fire1");
        fireHeld_ = false;
        firePause_ = automatic ? random.Range(0.15f, 0.4f) : random.Range(0.05f, 0.2f);
    } else if (!fireHeld_ && onTarget && firePause_ <= 0) {
        pad->PressButton("Fire1");
        fireHeld_ = true;
        // Far off, the spray of a long burst misses: a few rounds at a time.
        burstShots_ = !automatic                      ? 1
                      : distance > kShortBurstsBeyond ? random.Range(1, 3)
                                                      : random.Range(3, 7);
    }
}

bool HeadlessBot::ChooseWeapon(float dt, bool aiming) {
    switchWait_ -= dt;
    WeaponControl* weapons = weapons_.get();
    const bot::Foe* foe = target_ ? FoeOf(target_.get()) : nullptr;
    if (!weapons || !foe) return false;
    const std::vector<int> onHand = weapons->WeaponsOnHand();
    const int want = bot::WeaponFor(*foe, onHand, weapons->WeaponIndex, primaryWeapon_);
    if (want < 0 || want == weapons->WeaponIndex) return false;
    // The number keys pick the n-th gun on hand.
    static constexpr const char* kKeys[] = {"Weapon1", "Weapon2", "Weapon3", "Weapon4", "Weapon5",
                                            "Weapon6", "Weapon7", "Weapon8", "Weapon9"};
    const auto n = static_cast<size_t>(std::find(onHand.begin(), onHand.end(), want) - onHand.begin());
    if (n >= std::size(kKeys)) return false;
    if (!aiming && switchWait_ <= 0) {
        Tap(kKeys[n]);
        switchWait_ = 1.0f;
        ++stats_.switches;
        spdlog::debug("bot: weapon {} for the target, key {}", want, n + 1);
    }
    return true;
}

void HeadlessBot::HoldUse(bool hold) {
    platform::VirtualInput* pad = Pad();
    if (!pad || hold == useHeld_) return;
    useHeld_ = hold;
    if (hold) {
        pad->PressButton("Use");
        ++stats_.uses;
        useHeldFor_ = 0;
    } else {
        pad->ReleaseButton("Use");
    }
}

void HeadlessBot::HoldPlantControl(float dt) {
    // The close-up of the hands: the plant control is held from a fresh press once the view is up
    // until the bomb is in and the view closes; a hold that came to nothing starts again.
    if (!planting_) {
        planting_ = true;
        HoldUse(false);
        plantClock_ = 0;
    }
    plantClock_ += dt;
    if (useHeld_) useHeldFor_ += dt;
    if (!useHeld_ && plantClock_ > kPlantPressDelay) HoldUse(true);
    if (useHeld_ && useHeldFor_ > kLongestHold) {
        HoldUse(false);
        plantClock_ = 0;
    }
}

bool HeadlessBot::AtEnemyBomb(const glm::vec3& at) const {
    // The enemy bomb still ticking, its arrow on the screen, and the commando on it.
    const platform::Component* bomb = bot::EnemyBombAt(world());
    return bomb && glm::length(Flat(bomb->transform().position() - at)) < kAtBomb;
}

void HeadlessBot::Interact(float dt) {
    useWait_ -= dt;
    if (useHeld_) useHeldFor_ += dt;
    // At the enemy bomb with nobody in sight: the defuse control is held to the end (a hold that
    // began before its button showed is let go and pressed again).
    platform::GameObject* commando = Commando();
    const bool defuse = !target_ && commando && AtEnemyBomb(commando->transform().position());
    if (!defuse || (useHeld_ && useHeldFor_ > kLongestHold)) {
        HoldUse(false);
    } else if (!useHeld_ && useWait_ <= 0) {
        HoldUse(true);
        useWait_ = 0.5f;
    }
    if (defuse) {
        stats_.lastGoal = "enemy bomb";
        return;
    }
    if (useWait_ > 0 || target_) return;
    // A locked door's button on the HUD: the key opens it.
    for (Orvane::KeySystem* lock : world().Enabled<Orvane::KeySystem>())
        if (lock->buttonShown() && !lock->isOpen && !lock->moving()) {
            Tap("Use");
            ++stats_.uses;
            useWait_ = 1.0f;
            return;
        }
    // A crate's list on the HUD: "Use" takes one entry a press, while what it holds is worth it.
    for (auto* crate : world().Enabled<Orvane::Inventory::PickUpItem>()) {
        if (!crate->listShown() || crate->pickUpItems.empty()) continue;
        std::vector<int> contents;
        for (auto kind : crate->pickUpItems) contents.push_back(static_cast<int>(kind));
        if (!bot::CrateWorthIt(contents, needs_)) continue;
        Tap("Use");
        ++stats_.uses;
        useWait_ = 0.4f;
        return;
    }
}

void HeadlessBot::Dodge(float dt) {
    dodgeFor_ -= dt;
    platform::GameObject* commando = Commando();
    if (!commando) return;
    const glm::vec3 at = commando->transform().position();
    if (dodgeFor_ <= 0) {
        const bot::Incoming rocket =
            bot::IncomingRocket(world(), at + glm::vec3(0, kChestHeight, 0), rocketMiss, rocketWatch);
        if (!rocket.coming) return;
        // Across its path: to the side it would pass on anyway, unless a wall leaves no room there.
        glm::vec3 side = math::SafeNormalize(glm::vec3(rocket.heading.z, 0, -rocket.heading.x));
        const glm::vec3 pass = rocket.from + rocket.heading * glm::dot(at - rocket.from, rocket.heading);
        if (glm::dot(at - pass, side) < 0) side = -side;
        auto* nav = world().GetSystem<platform::NavSystem>();
        const auto room = [&](const glm::vec3& dir) {
            if (!nav || !nav->ready()) return kDodgeStep;
            const platform::NavMeshHit walk = nav->Raycast(at, at + dir * kDodgeStep);
            return walk.hit ? glm::length(Flat(walk.position - at)) : kDodgeStep;
        };
        if (room(side) < 0.5f * kDodgeStep && room(-side) > room(side)) side = -side;
        dodgeTo_ = at + side * kDodgeStep;
        dodgeFor_ = std::min(rocket.seconds + 0.3f, 1.5f);
        spdlog::debug("bot: a rocket {:.1f} s off: a step aside", rocket.seconds);
    }
    moving_ = true;
    rush_ = true;
    moveTo_ = dodgeTo_;
}

void HeadlessBot::Walk(float dt) {
    platform::VirtualInput* pad = Pad();
    platform::GameObject* commando = Commando();
    if (!pad || !commando) return;
    const glm::vec3 at = commando->transform().position();

    // Where to: the enemy being fought (Fight set it), else what the mission asks for (the vehicle,
    // a hostage, the boss on the run, a crate worth it, the marker), else the nearest enemy the
    // HUD's arrows point at.
    // Holding a control down (the defuse) he stands still.
    if (!moving_ && !target_ && !useHeld_) {
        const bot::Goal goal = bot::ChooseGoal(world(), at, needs_, foes_);
        if (goal.kind != bot::GoalKind::None) {
            moving_ = true;
            moveTo_ = goal.at;
            stats_.lastGoal = bot::GoalName(goal.kind);
            // The boss on the run is shadowed, not run into.
            if (goal.kind == bot::GoalKind::Escapee && glm::distance(goal.at, at) < keepAway) moving_ = false;
        }
    }
    if (!moving_) {
        pad->SetAxis("Vertical", 0);
        pad->SetAxis("Horizontal", 0);
        stuckTime_ = 0;
        lastPos_ = at;
        return;
    }

    repath_ -= dt;
    if (repath_ <= 0 || glm::distance(moveTo_, pathGoal_) > 2.0f || corner_ >= path_.size()) {
        repath_ = kRepathEvery;
        pathGoal_ = moveTo_;
        path_.clear();
        corner_ = 0;
        if (auto* nav = world().GetSystem<platform::NavSystem>(); nav && nav->ready()) {
            platform::NavPath p = nav->CalculatePath(at, moveTo_);
            if (!p.corners.empty()) path_ = std::move(p.corners);
        }
        if (path_.empty()) path_ = {at, moveTo_};
    }
    while (corner_ < path_.size() && glm::length(Flat(path_[corner_] - at)) < kCornerReached) ++corner_;
    const glm::vec3 next = corner_ < path_.size() ? path_[corner_] : moveTo_;
    const glm::vec2 way = Flat(next - at);

    // Stuck against something the mesh does not know (a car, a crate): a step aside.
    if (glm::length(Flat(at - lastPos_)) > 0.6f) {
        lastPos_ = at;
        stuckTime_ = 0;
        stuckTimes_ = 0;
    } else {
        stuckTime_ += dt;
    }
    if (stuckTime_ > 1.5f && sidestep_ <= 0) {
        spdlog::debug("bot: stuck at {:.1f} {:.1f} on the way to {:.1f} {:.1f}: a step aside", at.x, at.z,
                      moveTo_.x, moveTo_.z);
        sidestep_ = 0.8f;
        sidestepDir_ = world().random().Value() < 0.5f ? -1.0f : 1.0f;
        stuckTime_ = 0;
        repath_ = 0;
        // Still held where a step aside did not help: a step back, and then a roll out of it.
        ++stuckTimes_;
        backOff_ = stuckTimes_ % 2 == 0;
        if (stuckTimes_ % 3 == 0) Tap("Jump");
    }

    const float pace = rush_ ? kRun : kWalk;
    float forward = pace, side = 0;
    if (looking_) {
        // Aiming at an enemy: walk towards the way point relative to where the view points.
        auto* rig = world().FindObjectOfType<CameraRig>();
        const float viewYaw = rig ? rig->yaw() : 0;
        const float wayYaw = glm::degrees(std::atan2(way.x, way.y));
        const float rel = glm::radians(math::DeltaAngle(viewYaw, wayYaw));
        forward = pace * std::cos(rel);
        side = pace * std::sin(rel);
    } else {
        looking_ = true;
        lookAt_ = glm::vec3(next.x, at.y + 1.3f, next.z) + glm::vec3(way.x, 0, way.y) * 4.0f;
    }
    if (sidestep_ > 0) {
        sidestep_ -= dt;
        side = sidestepDir_;
        forward = backOff_ ? -1.0f : 0.3f;
    }
    pad->SetAxis("Vertical", forward);
    pad->SetAxis("Horizontal", side);
}

void HeadlessBot::Update() {
    auto* controller = Controller();
    platform::VirtualInput* pad = Pad();
    if (!controller || finished_ || !pad) return;
    const float dt = world().time().deltaTime;
    for (const char* b : tapped_) pad->ReleaseButton(b);
    tapped_.clear();
    stats_.gameTime = world().time().time;
    foes_ = bot::GatherFoes(world());
    Observe(dt);
    if (controller->IsGameEnd) {
        ReleaseEverything();
        const MissionOutcome outcome = CurrentMissionOutcome();
        if (outcome != MissionOutcome::Running) {
            finished_ = true;
            succeeded_ = outcome == MissionOutcome::Completed;
            stats_.result = succeeded_ ? "completed" : "failed";
            if (auto* handler = controller->missionHandler.get()) stats_.kills = handler->KillCount();
        }
        return;
    }
    // The opening (the camera's fly-in and the briefing) plays out as it does for a player; the
    // controls are the player's once the HUD is up.
    const auto* hud = Orvane::GamePlayUI::Current();
    if (hud && hud->currentType() == Orvane::GamePlayUI::Type::BombPlant && dt > 0) {
        ReleaseEverything();
        HoldPlantControl(dt);
        return;
    }
    if (planting_) {
        planting_ = false;
        HoldUse(false);
    }
    // An offer for something the commando ran out of: the bot has no videos to watch, so it says no,
    // as a player would with Escape, and backs out of the inventory a "no" leaves open (the bot buys
    // nothing in a mission) and of a pause screen it never asked for.
    const bool panel = hud && (hud->currentType() == Orvane::GamePlayUI::Type::Inventory ||
                               hud->currentType() == Orvane::GamePlayUI::Type::GamePaused);
    if (Orvane::Inventory::InstantPurchase* offer = Orvane::Inventory::InstantPurchase::Instance();
        (offer && offer->isOpen()) || panel) {
        ReleaseEverything();
        // One press, then time for it to land: a second would reach the pause screen behind.
        const int64_t frame = world().time().frameCount;
        if (frame - declinedAt_ > 5) {
            Tap("Cancel");
            declinedAt_ = frame;
        }
        return;
    }
    if (!hud || hud->currentType() != Orvane::GamePlayUI::Type::Player || dt <= 0) {
        ReleaseEverything();
        HoldUse(false);
        return;
    }
    platform::GameObject* commando = Commando();
    auto* health = commando ? commando->GetComponent<Health>() : nullptr;
    if (!commando || (health && !health->alive)) {
        ReleaseEverything();
        downFor_ = health ? downFor_ + dt : 0;
        if (downFor_ >= giveUpAfter) {
            finished_ = down_ = true;
            stats_.result = "failed";
            spdlog::info("bot: the commando is down and nothing brings him back; the run is lost");
        }
        return;
    }
    downFor_ = 0;
    looking_ = false;
    moving_ = false;
    Fight(dt);
    Dodge(dt);
    Interact(dt);
    Walk(dt);
    if (looking_)
        Look(dt, lookAt_, turnRate);
    else {
        pad->SetAxis("Mouse X", 0);
        pad->SetAxis("Mouse Y", 0);
        pendingYaw_ = pendingPitch_ = 0;
    }
}

const HeadlessBot* HeadlessBot::Find(platform::World& world) { return world.FindObjectOfType<HeadlessBot>(); }

std::string HeadlessBot::StatsLine() const {
    char line[320];
    // The run may stop in the frame the result screen came up, before the bot saw it.
    std::string result = stats_.result;
    if (!finished_) {
        const MissionOutcome outcome = CurrentMissionOutcome();
        if (outcome != MissionOutcome::Running)
            result = outcome == MissionOutcome::Completed ? "completed" : "failed";
    }
    const double ratio = stats_.shots > 0 ? 100.0 * stats_.hits / stats_.shots : 0.0;
    std::snprintf(line, sizeof line,
                  "bot: %d kills, %d shots fired, %.0f%% hit, %.0f health lost, %.0f health left, %.1f s of "
                  "game time, %s (%d uses, %d weapon changes, last goal %s)",
                  stats_.kills, stats_.shots, ratio, stats_.healthLost, stats_.healthLeft, stats_.gameTime,
                  result.c_str(), stats_.uses, stats_.switches, stats_.lastGoal.c_str());
    return line;
}
