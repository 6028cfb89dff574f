/*
 * Keeps a chosen index into the options and builds its list from ordinary widgets each time it
 * opens. Show hangs everything under one blocker object, which list_ refers to, so Hide has a
 * single object to remove. An item's click goes through Pick to Set and then Hide; the blocker's
 * click and the event system's cancel go straight to Hide. Show does nothing while a list is open,
 * and Hide does nothing while none is.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISystem.h"

namespace platform {

void Dropdown::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("options", options);
    f.Field("value", value_, {.min = 0});
    f.Field("captionText", captionText);
    f.Field("itemHeight", itemHeight, {.min = 16, .doc = "canvas units"});
    f.Field("fontSize", fontSize, {.min = 8, .doc = "canvas units"});
}

void Dropdown::Awake() {
    Selectable::Awake();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::Set(int v, bool notify) {
    int last = int(options.size()) - 1;
    // No options gives 0, because std::clamp needs a low bound that is not above the high one.
    // With three options, a request for 7 stores 2.
    v = last < 0 ? 0 : std::clamp(v, 0, last);
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index is checked again because options is public and may have shrunk since value_ was
    // set; an index outside it shows an empty caption.
    if (Text* t = captionText.get())
        t->SetText(value_ >= 0 && value_ < int(options.size()) ? options[size_t(value_)] : std::string());
}

std::vector<Button*> Dropdown::items() const {
    std::vector<Button*> out;
    for (auto& r : items_)
        if (Button* b = r.get()) out.push_back(b);
    return out;
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::OnSubmit() {
    if (IsInteractable()) Show();
}

void Dropdown::Pick(int index) {
    // The value is set first, so onValueChanged listeners run while the list is still open.
    // Picking the current option raises nothing but still closes the list.
    Set(index, true);
    Hide();
}

void Dropdown::Show() {
    if (list_ || options.empty()) return;
    // The list is placed from this widget's rectangle and the canvas size, so both must be current
    // before they are read below.
    UILayout::LayoutCanvasOf(gameObject());
    RectTransform* own = gameObject().GetComponent<RectTransform>();
    Canvas* canvas = own ? own->canvas() : nullptr;
    if (!canvas) return;
    World& w = world();
    // A transparent blocker over the whole canvas catches clicks beside the list.
    GameObject& blocker = w.Create("Dropdown Blocker", &canvas->transform());
    blocker.AddComponent<RectTransform>().Stretch();
    auto& shade = blocker.AddComponent<Image>();
    shade.colour = {0, 0, 0, 0};
    auto& close = blocker.AddComponent<Button>();
    close.colourTransition = false;
    // The listeners hold a Ref and test it, so a click that comes after the dropdown is gone does
    // nothing.
    Ref<Dropdown> self(this);
    close.onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });

    const UIRect r = own->rect();
    const float height = itemHeight * float(options.size());
    const float canvasTop = canvas->size().y;
    // Open below unless the list would leave the canvas and there is more room above.
    bool below = r.y - height >= 0 || r.y >= canvasTop - r.yMax();
    // With three 64-unit items, r.y = 100, yMax = 164 and a canvas 720 high, the list needs 192:
    // it does not fit below, and 556 above beats 100. Its top is then 164 + 192 = 356, which puts
    // its bottom on the dropdown's upper edge. The minimum keeps a long list from starting above
    // the canvas.
    float top = below ? r.y : std::min(canvasTop, r.yMax() + height);

    GameObject& list = w.Create("Dropdown List", &blocker.transform());
    auto& lrt = list.AddComponent<RectTransform>();
    lrt.SetAnchors({0, 0}, {0, 0});
    // The pivot is the top-left corner, so top is where the list's upper edge lies.
    lrt.pivot = {0, 1};
    lrt.anchoredPosition = {r.x, top};
    lrt.sizeDelta = {r.w, height};
    auto& panel = list.AddComponent<Image>();
    panel.colour = uicolours::kPanel;
    panel.colour.a = 0.95f;
    panel.cornerRadius = 8;

    items_.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject& item = w.Create("Item " + std::to_string(i), &list.transform());
        auto& irt = item.AddComponent<RectTransform>();
        irt.SetAnchors({0, 1}, {1, 1});
        irt.pivot = {0.5f, 1};
        // Items hang from the list's top edge and go down: with a height of 64, item 2 sits at
        // -128.
        irt.anchoredPosition = {0, -itemHeight * float(i)};
        irt.sizeDelta = {0, itemHeight};
        auto& bg = item.AddComponent<Image>();
        bg.colour = int(i) == value_
                        ? glm::vec4(uicolours::kAccent.r, uicolours::kAccent.g, uicolours::kAccent.b, 0.35f)
                        : glm::vec4(1, 1, 1, 0.04f);
        auto& b = item.AddComponent<Button>();
        int index = int(i);
        b.onClick.AddListener([self, index] {
            if (Dropdown* d = self.get()) d->Pick(index);
        });
        items_.emplace_back(&b);
        GameObject& label = w.Create("Text", &item.transform());
        auto& trt = label.AddComponent<RectTransform>();
        trt.Stretch();
        trt.sizeDelta = {-32, 0};
        auto& t = label.AddComponent<Text>();
        t.SetText(options[i]);
        t.fontSize = fontSize;
        t.alignment = TextAnchor::MiddleLeft;
        t.wrap = false;
        // The label must not take the pointer, so that the hit lands on the item's own image.
        t.raycastTarget = false;
    }
    list_ = Ref<GameObject>(&blocker);
    if (UISystem* ui = w.GetSystem<UISystem>()) {
        EventSystem& es = ui->events();
        // The listener is registered under this object and name, the same pair that Hide uses to
        // remove it.
        es.cancelled.Add(this, "dropdown-close", [self] {
            if (Dropdown* d = self.get()) d->Hide();
        });
        if (value_ >= 0 && value_ < int(items_.size()) && items_[size_t(value_)])
            es.SetSelected(&items_[size_t(value_)]->gameObject());
    }
    // The first layout ran before the list existed; this one covers the new objects.
    UILayout::LayoutCanvasOf(gameObject());
}

void Dropdown::Hide() {
    GameObject* l = list_.get();
    // The members are cleared before anything else is called, so a nested Hide finds no list and
    // returns.
    list_.reset();
    items_.clear();
    if (!l) return;
    World& w = world();
    if (!l->IsDestroying()) w.Destroy(*l);
    // Hiding runs inside the blocker's own click; the list goes at the end of the frame, so it
    // must also stop taking pointers now.
    l->SetActive(false);
    if (UISystem* ui = w.GetSystem<UISystem>()) {
        ui->events().cancelled.Remove(this, "dropdown-close");
        // Selection comes back from the removed items to the dropdown, but not when the dropdown
        // itself is inactive or disabled.
        if (isActiveAndEnabled()) ui->events().SetSelected(&gameObject());
    }
}

}  // namespace platform
