/*
 * Turns contacts with a sphere trigger into BeginAlert and EndAlert calls on a StaticEnemy. Awake
 * fills in whichever references the data left empty and copies `range` into both the collider and
 * the enemy, so the two agree; the trigger handlers then let through just what is tagged "Player".
 */
#include "game/ai/StaticEnemyAlert.h"

#include <spdlog/spdlog.h>

#include "game/ai/StaticEnemy.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/physics/SphereCollider.h"

namespace Orvane {

void StaticEnemyAlert::Awake() {
    if (!spCollider) spCollider = gameObject().GetComponent<platform::SphereCollider>();
    if (!enemy) enemy = gameObject().GetComponentInParent<StaticEnemy>();
    if (spCollider) {
        // Trigger mode and radius are set once here, so a later change of `range` does not reach
        // the collider.
        spCollider->SetTrigger(true);
        spCollider->SetRadius(range);
    } else {
        spdlog::warn("StaticEnemyAlert '{}': no sphere collider; the enemy never notices anyone",
                     gameObject().name);
    }
    if (enemy) enemy->range = range;
}

void StaticEnemyAlert::OnTriggerEnter(platform::Collider& other) {
    if (enemy && other.gameObject().CompareTag("Player")) enemy->BeginAlert(other.transform());
}

void StaticEnemyAlert::OnTriggerExit(platform::Collider& other) {
    if (enemy && other.gameObject().CompareTag("Player")) enemy->EndAlert();
}

void StaticEnemyAlert::Describe(platform::Fields& f) {
    f.Field("enemy", enemy, {.doc = "none: the StaticEnemy above it"});
    f.Field("range", range, {.min = 0, .doc = "metres"});
    f.Field("spCollider", spCollider);
}

}  // namespace Orvane
