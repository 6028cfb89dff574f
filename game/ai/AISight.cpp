/*
 * Turns trigger contacts into orders for the brain. Awake picks the layer and Start finds the
 * brain; an entering player is stored and offered as waypoint and Target, and Update copies
 * AllowShoot into IsAlert each frame. The stored player also acts as a latch, holding off further
 * entries until LosePlayer clears it.
 */
#include "game/ai/AISight.h"

#include "game/ai/TDKAI_Brain.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

void AISight::Awake() {
    // The sight's own layer meets only what it reports (the player): on the player's layer its 25 m
    // sphere paired with the whole city and every other gangster, the bulk of a crowd's physics.
    int layer = platform::Physics::NameToLayer("Sight");
    // Falls back when the first name gives a negative index; if both do, the object keeps the
    // layer it has.
    if (layer < 0) layer = platform::Physics::NameToLayer("Player");
    if (layer >= 0) gameObject().layer = layer;
}

void AISight::Start() {
    col = gameObject().GetComponent<platform::SphereCollider>();
    if (!TDK_BMain) TDK_BMain = gameObject().GetComponentInParent<TDKAI_Brain>();
}

void AISight::Update() {
    if (TDK_BMain) TDK_BMain->IsAlert = AllowShoot;
}

void AISight::OnTriggerEnter(platform::Collider& other) {
    if (player || !other.gameObject().CompareTag("Player")) return;
    player = &other.gameObject();
    Alerted = true;
    AllowShoot = true;
    playerInSight = true;
    platform::Transform& t = other.gameObject().transform();
    personalLastSighting = t.position();
    if (!TDK_BMain) return;
    // Only gaps are filled: a waypoint or Target the brain already has is kept.
    if (!TDK_BMain->waypoint) TDK_BMain->waypoint = t.gameObject().transformRef();
    if (!TDK_BMain->Target) TDK_BMain->Target = t.gameObject().transformRef();
}

void AISight::OnTriggerExit(platform::Collider& other) {
    if (player && &other.gameObject() == player.get()) LosePlayer();
}

void AISight::LosePlayer() {
    playerInSight = false;
    AllowShoot = false;
    Alerted = false;
    player.reset();
    if (TDK_BMain && !TDK_BMain->waypoint) TDK_BMain->SetWayPoint();
}

void AISight::LoseSight() {
    // The stored player stays, so this alone does not let a new entry set Target again.
    if (TDK_BMain) TDK_BMain->Target.reset();
    AllowShoot = false;
}

void AISight::Describe(platform::Fields& f) {
    f.Field("nav", nav);
    f.Field("Actor", Actor);
    f.Field("TDK_BMain", TDK_BMain, {.doc = "the brain this sight feeds; found in the parents when unset"});
}
