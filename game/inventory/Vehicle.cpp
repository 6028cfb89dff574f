#include "game/inventory/Vehicle.h"

#include <cmath>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "game/inventory/vItem.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"

namespace Orvane::Inventory {

namespace {
// Closer than this the drive has ended: a float step never lands exactly on the point.
constexpr float kArrived = 1e-4f;
}  // namespace

void Specificaton::Describe(platform::Fields& f) {
    f.Field("title", title);
    f.Field("maxValue", maxValue, {.min = 0, .aboveMin = true, .doc = "the bar's full length"});
    f.Field("minValue", minValue, {.min = 0, .doc = "the bar's value, at most maxValue"});
}

void Vehicle::Detail::Describe(platform::Fields& f) {
    f.Field("name", name,
            {.min = 1, .doc = "display name; also the stored unlock key: renaming loses unlocks"});
    f.Field("description", description);
    f.Field("type", type);
    f.Field("icon", icon, {.doc = "card picture (data/textures or tools/icongen)"});
    f.Field("specs", specs, {.doc = "specification bars, in the screen's bar order"});
    f.Field("hasWatchVdieo", hasWatchVdieo, {.doc = "can be unlocked by rewarded videos"});
    f.Field("maxWatchVido", maxWatchVido, {.min = 1, .doc = "videos needed in one run"});
}

bool Vehicle::Detail::Purchased() {
    if (isPurchased) return true;
    isPurchased = platform::Prefs::GetInt(name, 0) != 0;
    return isPurchased;
}

void Vehicle::Detail::Purchased(bool value) {
    isPurchased = value;
    platform::Prefs::SetInt(name, value ? 1 : 0);
    if (item) item->UpdateValue();
}

int Vehicle::Detail::watchVideo() {
    if (watchCount < 0) watchCount = maxWatchVido;
    return watchCount;
}

void Vehicle::Detail::watchVideo(int v) {
    // Counting starts where a first read would have started it, so the first video counts too.
    watchCount = watchVideo() - v;
    if (watchCount < 0) watchCount = 0;
    // A locked vehicle is not written back: only the unlock is stored, and it is never undone.
    if (watchCount <= 0 || Purchased())
        Purchased(true);
    else if (item)
        item->UpdateValue();
}

void Vehicle::Describe(platform::Fields& f) {
    f.Field("vDetail", vDetail, {.doc = "the record when the catalogue has none of this type"});
    f.Field("start", start, {.doc = "where the vehicle drives in from"});
    f.Field("end", end, {.doc = "where it drives out to"});
    f.Field("target", target, {.doc = "where it is shown"});
    f.Field("cameraLook", cameraLook, {.doc = "the camera's viewpoint on this vehicle"});
}

void Vehicle::Show() {
    gameObject().SetActive(true);
    Drive(start, target);
}

void Vehicle::Hide() { Drive(target, end); }

void Vehicle::Drive(const platform::Ref<platform::Transform>& from,
                    const platform::Ref<platform::Transform>& to) {
    if (!from || !to) {
        spdlog::warn("vehicle '{}': its drive has no {} point", gameObject().name, from ? "end" : "start");
        return;
    }
    StopRoutine("Move");
    startPos = from->position();
    endPos = to->position();
    StartRoutine("Move", Move());
}

bool Vehicle::IsReached() const { return glm::distance(transform().position(), endPos) <= kArrived; }

platform::Routine Vehicle::Move() {
    platform::Transform& t = transform();
    t.SetPosition(startPos);
    glm::vec3 way = endPos - startPos;
    way.y = 0;
    if (glm::length(way) > kArrived) t.SetForward(glm::normalize(way));
    while (!IsReached()) {
        co_await platform::WaitFrame();
        const glm::vec3 at = t.position();
        const float left = glm::distance(at, endPos);
        const float step = world().time().deltaTime * kSpeed;
        // A step past the point (or a standing start at it) lands on it: no division by a zero way.
        t.SetPosition(step >= left ? endPos : at + (endPos - at) * (step / left));
    }
    arrived.Raise(this);
}

}  // namespace Orvane::Inventory
