/*
 * Ties text names to component classes, so that data can ask for a component by string. The
 * component types go into the registry passed in, while the state behaviour and the clips are
 * handed over through static calls that do not take it. All of it has to run before any content
 * that uses these names is loaded.
 */
#include "game/player/RegisterPlayerTypes.h"

#include "game/player/AniamtionStateBehavior.h"
#include "game/player/AnimStates.h"
#include "game/player/CamLight.h"
#include "game/player/CamReposition.h"
#include "game/player/CameraRig.h"
#include "game/player/CameraShake.h"
#include "game/player/CharacterHieght.h"
#include "game/player/ClassSetup.h"
#include "game/player/CollisionDetector.h"
#include "game/player/CommandoClips.h"
#include "game/player/CoverSystemControl.h"
#include "game/player/CustomCharacter.h"
#include "game/player/GlobalVars.h"
#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/player/InputControl.h"
#include "game/player/KeySystem.h"
#include "game/player/Limiter.h"
#include "game/player/ParkourDetecter.h"
#include "game/player/PickUpItem.h"
#include "game/player/RagdollManager.h"
#include "game/player/Restocker.h"
#include "game/player/UI_Aim.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/TypeRegistry.h"

void RegisterPlayerTypes(platform::TypeRegistry& r) {
    // The string is the key that data files use, separate from the C++ identifier: renaming a
    // class can leave it alone, but changing the string, even an odd spelling such as
    // "CharacterHieght", breaks the files that name it.
    r.Component<InputControl>("InputControl");
    r.Component<GlobalVars>("GlobalVars");
    r.Component<AnimStates>("AnimStates");
    r.Component<Limiter>("Limiter");
    r.Component<CharacterHieght>("CharacterHieght");
    r.Component<ClassSetup>("ClassSetup");
    r.Component<CameraRig>("CameraRig");
    r.Component<UI_Aim>("UI_Aim");
    r.Component<CamReposition>("CamReposition");
    r.Component<CameraShake>("CameraShake");
    r.Component<CamLight>("CamLight");
    r.Component<Health>("Health");
    r.Component<RagdollManager>("RagdollManager");
    r.Component<Restocker>("Restocker");
    r.Component<HumanoidBody>("HumanoidBody");
    r.Component<CustomCharacter>("CustomCharacter");
    r.Component<CoverSystemControl>("CoverSystemControl");
    r.Component<ParkourDetecter>("ParkourDetecter");
    // These three classes live in namespaces, yet their keys leave the namespace out, so data
    // writes just "PickUpItem".
    r.Component<Orvane::Inventory::PickUpItem>("PickUpItem");
    r.Component<Orvane::Inventory::CollisionDetector>("CollisionDetector");
    r.Component<Orvane::KeySystem>("KeySystem");
    Orvane::Player::AniamtionStateBehavior::Register();
    // The commando's controller names these clips; they must be in the library before it loads.
    platform::ClipLibrary::AddHumanoidClips(&CommandoClips::AddAll);
}
