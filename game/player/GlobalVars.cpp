/*
 * Fills in whichever camera reference is still unset, the rig first, because the main camera is
 * then searched for beneath it.
 */
#include "game/player/GlobalVars.h"

#include "game/player/CameraRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/render/Camera.h"

void GlobalVars::Awake() {
    if (!cam)
        if (auto* rig = world().FindObjectOfType<CameraRig>()) cam = &rig->gameObject();
    // Without a rig there is nothing to search, so an unset Mcamera stays null.
    if (!Mcamera && cam)
        if (auto* c = cam->GetComponentInChildren<platform::Camera>(true)) Mcamera = &c->gameObject();
}

void GlobalVars::Describe(platform::Fields& f) {
    f.Field("cam", cam, {.doc = "the camera rig object"});
    f.Field("Mcamera", Mcamera, {.doc = "the main camera object"});
}
