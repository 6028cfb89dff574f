#pragma once
// Plays the selected mission as a player would, through the same virtual input a player's keyboard
// and mouse feed ("Mouse X"/"Mouse Y" turn the camera, "Vertical"/"Horizontal" walk, "Fire1" shoots,
// "Reload", "Health", "Crouch"). It changes nothing in the world by itself: it reads what a player
// sees on the screen and the HUD (enemies in line of sight, the target marker and the off-screen
// arrows to the enemies, its health, ammunition and health packs, the camera) and plans its walks on
// the navigation mesh. A player takes a moment to react to an enemy and aims roughly at first, then
// better while tracking; every such draw comes from the world's seeded random numbers, so one seed is
// one run. It reports when the result screen is up, so `--until-end` knows when to stop, and keeps
// the figures of the run for the line main() prints at the end.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "BotObjectives.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class World;
}

class WeaponControl;
class WeaponDetail;

class HeadlessBot : public platform::Component {
public:
    struct Stats {
        int kills = 0;
        int shots = 0;
        int hits = 0;                    // shots that took health off an enemy
        float healthLost = 0;            // hit points the commando lost
        float healthLeft = 0;            // at the end
        double gameTime = 0;             // seconds of game time played
        std::string result = "running";  // "completed", "failed" or "running"
        int uses = 0;                    // presses of "Use": doors, crates, bombs
        int switches = 0;                // weapon changes
        std::string lastGoal = "none";   // what the mission asked for last while nobody was in sight
    };

    void Update() override;
    void OnDestroy() override;

    bool Finished() const { return finished_; }
    // The commando fell and stayed down (the revive screen offers nothing to press): the run is lost
    // although the mission never shows its result screen.
    bool Down() const { return finished_ && down_; }
    static const HeadlessBot* Find(platform::World& world);
    bool Succeeded() const { return succeeded_; }
    const Stats& stats() const { return stats_; }
    // "bot: K kills, S shots fired, H% hit, L health lost, H health left, T s of game time, result".
    std::string StatsLine() const;

    // How the bot plays (seconds, degrees, metres).
    float reactionMin = 0.25f, reactionMax = 0.5f;  // from first sight to the first correction
    float aimErrorMin = 2.0f, aimErrorMax = 7.0f;   // first aim's error
    float aimSettle = 0.5f;                         // the error shrinks by e every this many seconds
    float turnRate = 300;                           // fastest turn of the view, degrees per second
    float sightRange = 70;                          // metres the bot notices an enemy at
    float keepAway = 16;                            // metres: nearer than this it backs away
    float engageRange = 35;                         // it closes in to this distance, then stands
    float lowHealth = 0.45f;                        // of the maximum: use a pack, take cover
    float headRadius = 0.12f;                       // metres of a head the crosshair must be on
    bool aimHead = true;
    float bodyRadius = 0.3f;  // metres about the head a burst may start in
    float lowAmmo = 0.25f;    // of the clip: reload when nobody is in sight
    // A gangster shoots while the commando is inside his sight (a sphere of about 25 m, walls or
    // not), so within this reach he is a threat unless a wall stands between his gun and the
    // commando's chest.
    float threatRange = 26;
    float coverSearch = 9;     // metres about the commando searched for a better place to stand
    float armouredReach = 90;  // metres a rooftop gunman's or a gunship's shots carry
    float countLength = 5;     // seconds a rooftop gunman's count runs, as the HUD shows from its start
    float hideTime = 1.5f;     // seconds then spent out of his line
    float rocketMiss = 1.6f;   // metres a rocket's path may pass the chest by and still be dodged
    float rocketWatch = 3.0f;  // seconds ahead a rocket's flight is read

private:
    struct Contact {
        platform::Ref<platform::GameObject> foe;
        bool armoured = false;
        float lastHealth = 0;
    };
    void Observe(float dt);
    void Fight(float dt);
    void Walk(float dt);
    void Look(float dt, glm::vec3 at, float rate);
    void Tap(const char* button);
    void ReleaseEverything();
    bool Visible(platform::GameObject& enemy, const glm::vec3& eye) const;
    static glm::vec3 AimPoint(platform::GameObject& enemy, bool head);
    // Presses "Use" where the screen offers it: a door's button, a crate's list worth taking.
    void Interact(float dt);
    // The number key of the gun to fight the target with, when it is not in hand; true while a
    // change is under way (no shots then).
    bool ChooseWeapon(float dt, bool aiming);
    const bot::Foe* FoeOf(const platform::GameObject* object) const;
    // "Use" held down or let go (the plant and defuse controls are holds).
    void HoldUse(bool hold);
    void HoldPlantControl(float dt);
    bool AtEnemyBomb(const glm::vec3& at) const;
    void OnShot(WeaponDetail*);
    // The gangsters within reach that have a clear shot at a commando standing at `feet`.
    // `armoured`, when given, counts the armoured ones among them.
    int Exposure(const glm::vec3& feet, int* armoured = nullptr) const;
    float Reach(const bot::Foe& foe) const;
    // A step across the path of a rocket coming at the commando.
    void Dodge(float dt);
    // Whether a commando standing at `feet` would see any gangster near enough to fight.
    bool SeesAnEnemy(const glm::vec3& feet) const;
    float CoverScore(const glm::vec3& at, const glm::vec3& spot, bool fight) const;
    void ChooseCover(const glm::vec3& at, bool fight);
    // The nearest place out of every rooftop gunman's line into hideSpot_, its way into hideRun_
    // (metres; -1 when there is none within reach).
    void ChooseHide(const glm::vec3& at);

    // The view's goals this frame: where to look and how to move relative to the ground.
    bool looking_ = false;
    glm::vec3 lookAt_{0};
    glm::vec3 moveTo_{0};
    bool moving_ = false;

    // The hostile things of this frame (gathered at its start, not kept past it).
    std::vector<bot::Foe> foes_;
    std::vector<platform::GameObject*> aimers_;  // the rooftop gunmen with their ring on the commando
    bot::Needs needs_;                           // what a crate would be worth to the commando this frame
    platform::Ref<platform::GameObject> target_;
    platform::Ref<platform::GameObject> lastTarget_;
    int primaryWeapon_ = -1;  // the item kind in hand when the mission started
    float switchWait_ = 0;    // seconds before another weapon change
    float useWait_ = 0;       // seconds before "Use" is pressed again
    float markedFor_ = 0;     // seconds under the longest-standing rooftop gunman's aim
    float hideFor_ = 0;       // seconds left out of his line
    glm::vec3 hideSpot_{0};
    float hideRun_ = -1;
    float hideClock_ = 0;  // seconds before the hiding place is looked for again
    float dodgeFor_ = 0;   // seconds left of the step away from a rocket
    glm::vec3 dodgeTo_{0};
    bool useHeld_ = false;
    float useHeldFor_ = 0;   // seconds "Use" has been held
    bool planting_ = false;  // the planting close-up is up
    float plantClock_ = 0;   // seconds since it opened or the last hold was given up
    float targetLost_ = 0;   // seconds the target has been out of sight
    float reaction_ = 0;     // seconds left before the bot acts on a new target
    float errorYaw_ = 0, errorPitch_ = 0;
    float pendingYaw_ = 0, pendingPitch_ = 0;  // degrees of turn asked for last frame, not yet made
    bool fireHeld_ = false;
    bool zoomed_ = false;
    float zoomWait_ = 0;  // seconds before the zoom may be toggled again
    int burstShots_ = 0;  // shots left in the burst under way
    float traceClock_ = 0;
    float packCooldown_ = 0;     // seconds before another health pack
    int64_t declinedAt_ = -100;  // frame of the last "no" to an offer
    float firePause_ = 0;        // seconds before the next burst
    float sinceSeen_ = 100;      // seconds since any enemy was in sight

    glm::vec3 cover_{0};  // where the bot means to stand while gangsters are within reach
    bool hasCover_ = false;
    float coverClock_ = 0;  // seconds before the place is looked for again
    int exposedHere_ = 0;   // gangsters with a clear shot at where the commando stands
    bool rush_ = false;     // running, not walking: out in the open on the way to cover
    float stall_ = 0;       // seconds within reach of gangsters without a hit either way
    int stallHits_ = 0, stallKills_ = 0;
    float stallLost_ = 0;
    float push_ = 0;  // seconds left of pushing on regardless of cover

    std::vector<glm::vec3> path_;
    size_t corner_ = 0;
    glm::vec3 pathGoal_{0};
    float repath_ = 0;
    glm::vec3 lastPos_{0};
    float stuckTime_ = 0;
    float sidestep_ = 0, sidestepDir_ = 1;
    int stuckTimes_ = 0;    // steps aside in a row that left the commando where he was
    bool backOff_ = false;  // this one is a step back

    std::vector<const char*> tapped_;  // buttons pressed last frame, let go this one
    std::vector<Contact> contacts_;
    struct Mark {
        platform::Ref<platform::GameObject> by;  // a rooftop gunman whose ring is on the commando
        float seconds = 0;                       // since it came up
    };
    std::vector<Mark> marks_;
    float lastHealth_ = -1;
    bool crouching_ = false;
    bool down_ = false;
    float downFor_ = 0;  // seconds the commando has lain dead
    float giveUpAfter = 8;
    platform::Ref<WeaponControl> weapons_;  // whose shots are counted
    bool finished_ = false;
    bool succeeded_ = false;
    Stats stats_;
};
