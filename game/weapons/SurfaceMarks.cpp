/*
 * Gives LevelPiece a function that stamps a collider object with its surface. The surface is cast
 * through int from one enum to the other, so the build stops if the numbers of the two drift
 * apart.
 */
#include "game/weapons/SurfaceMarks.h"

#include "game/weapons/SurfaceType.h"
#include "platform/core/GameObject.h"
#include "platform/level/LevelPiece.h"

namespace {

// The piece's surface names and values are the marker's own, so the value carries straight over.
static_assert(int(platform::PartSurface::metal) == int(SurfaceType::Surface::metal));
static_assert(int(platform::PartSurface::wood) == int(SurfaceType::Surface::wood));
static_assert(int(platform::PartSurface::brick) == int(SurfaceType::Surface::brick));
static_assert(int(platform::PartSurface::water) == int(SurfaceType::Surface::water));
static_assert(int(platform::PartSurface::glass) == int(SurfaceType::Surface::glass));
static_assert(int(platform::PartSurface::dirt) == int(SurfaceType::Surface::dirt));

void Mark(platform::GameObject& collider, platform::PartSurface surface) {
    SurfaceType* mark = collider.GetComponent<SurfaceType>();
    // An existing marker is reused, so marking an object again overwrites its surface instead of
    // adding a second SurfaceType.
    if (!mark) mark = &collider.AddComponent<SurfaceType>();
    mark->TypeOfSurface = static_cast<SurfaceType::Surface>(static_cast<int>(surface));
}

}  // namespace

void InstallSurfaceMarks() { platform::LevelPiece::SetSurfaceHook(Mark); }
