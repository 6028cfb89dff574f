#pragma once
// The visible tracer of a gangster gunner's shot: it flies straight ahead at `speed` and goes at the
// first thing it meets, passing through what is tagged "NoHitMark" and the static enemies' alert
// spheres ("AlertCollider"). It hurts nobody: the gunner's ray has already done that.
#include "platform/core/Component.h"

class GangsterBullet : public platform::Component {
public:
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void Describe(platform::Fields& f) override;
    bool hit() const { return isHit; }

    float speed = 10;  // metres per second

private:
    bool isHit = false;
};
