#pragma once
// What a fired projectile (the rocket launcher's rocket) is told about its shot. The weapon spawns
// the projectile's template, then sets `shooter` on every component of the spawned object that
// derives from this, before its first frame; the projectile's own component owns flight and blast.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class ShotProjectile : public platform::Component {
public:
    platform::Ref<platform::GameObject> shooter;  // the character that fired it
};
