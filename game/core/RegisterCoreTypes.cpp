/*
 * Ties four component classes to the names used in scene and template data; changing a string here
 * breaks data using the old name.
 */
#include "game/core/RegisterCoreTypes.h"

#include "game/core/Generic.h"
#include "game/core/Loading.h"
#include "game/core/ScreenFader.h"
#include "game/core/SoundController.h"
#include "platform/core/TypeRegistry.h"

void RegisterCoreTypes(platform::TypeRegistry& r) {
    r.Component<Generic>("Generic");
    r.Component<Orvane::SoundController>("SoundController");
    r.Component<Orvane::ScreenFader>("ScreenFader");
    r.Component<Orvane::Loading>("Loading");
}
