/*
 * Turns the laid-out rectangles of the enabled regions into a touch layout measured in fractions
 * of the screen, and hands it to the input system's touch source. LateUpdate and OnDisable both
 * lead to Publish, which builds the whole layout afresh and sends it only when it differs from the
 * last one sent, held in a single static record. Separately, a second component shows or hides a
 * group of controls, depending on a program-wide flag and on SDL's touch devices.
 */
#include "platform/ui/TouchRegion.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {

namespace {
struct Published {
    uint64_t world = 0;      // serial of the world they were published to
    std::vector<float> key;  // every region's kind and normalised rectangle, to see when they move
};
Published& Last() {
    static Published last;
    return last;
}
bool gForced = false;
}  // namespace

// With no enabled region left, no LateUpdate would publish the empty layout, so it is done here.
// Emptying the key forces it through, as even a key without regions holds the aspect ratio.
void TouchRegion::OnDisable() {
    if (world().Enabled<TouchRegion>().empty()) Last().key.clear();
    Publish(world());
}

// The earliest region publishes for all of them, once a frame.
void TouchRegion::LateUpdate() {
    if (world().Enabled<TouchRegion>().front() == this) Publish(world());
}

void TouchRegion::Describe(Fields& f) {
    f.Field("kind", kind);
    f.Field("button", button, {.doc = "virtual button name a Button region presses"});
    f.Field("reach", reach, {.min = 1, .max = 4, .doc = "how far around its drawing a stick takes fingers"});
}

void TouchRegion::Publish(World& world) {
    auto* input = world.GetSystem<InputSystem>();
    auto* ui = world.GetSystem<UISystem>();
    if (!input || !ui) return;
    glm::vec2 screen = glm::vec2(ui->screenSize());
    if (screen.x <= 0 || screen.y <= 0) return;
    std::vector<TouchStickDef> sticks;
    std::vector<TouchLookDef> looks;
    std::vector<TouchButtonDef> buttons;
    std::vector<float> key;
    for (TouchRegion* r : world.Enabled<TouchRegion>()) {
        auto* rt = r->gameObject().GetComponent<RectTransform>();
        if (!rt || !rt->canvas() || !r->isActiveAndEnabled()) continue;
        UIRect px = rt->canvas()->CanvasToScreen(rt->rect());
        if (r->kind == Kind::Stick) {
            glm::vec2 c = px.center(), half = px.size() * 0.5f * r->reach;
            px = {c.x - half.x, c.y - half.y, half.x * 2, half.y * 2};
        }
        TouchRect area{px.x / screen.x, px.y / screen.y, px.w / screen.x, px.h / screen.y};
        key.insert(key.end(), {static_cast<float>(r->kind), area.x, area.y, area.w, area.h});
        switch (r->kind) {
            case Kind::Stick: {
                TouchStickDef s;
                s.area = area;
                // The area was widened by reach, so dividing by it gives back the drawn radius: a
                // stick drawn 200 px high with reach 1.5 has a 300 px area, and on a 720 px screen
                // its radius is 100 / 720, about 0.14.
                s.radius = std::max(0.02f, px.h * 0.5f / r->reach / screen.y);
                sticks.push_back(s);
                break;
            }
            case Kind::Look: {
                TouchLookDef l;
                l.area = area;
                looks.push_back(l);
                break;
            }
            case Kind::Button:
                buttons.push_back({area, r->button});
                break;
        }
    }
    // The rectangles are fractions, so a resize can leave them equal while the aspect ratio
    // changes; it has to be in the key.
    key.push_back(screen.x / screen.y);
    // A new world's touch source starts empty, however alike its layout is to the last world's.
    if (key == Last().key && Last().world == world.serial()) return;
    Last().key = key;
    Last().world = world.serial();
    TouchSource& touch = input->input().touch();
    touch.SetAspect(screen.x / screen.y);
    touch.SetLayout(std::move(sticks), std::move(looks), std::move(buttons));
}

void TouchControls::SetForced(bool on) { gForced = on; }

bool TouchControls::Wanted() { return gForced || SDL_GetNumTouchDevices() > 0; }

void TouchControls::Update() {
    bool wanted = Wanted();
    if (controls && controls->activeSelf() != wanted) controls->SetActive(wanted);
}

void TouchControls::Describe(Fields& f) { f.Field("controls", controls); }

}  // namespace platform
