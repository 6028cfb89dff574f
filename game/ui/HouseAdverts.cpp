/*
 * Builds a full-screen advert card and small banners entirely in code, from images, texts and
 * buttons. The interstitial's Open creates a root object that outlives scene changes, keeps the
 * listener and calls Build; from then on Update holds a blank input in place of the game's and
 * keeps the close button focused. Close and OnDestroy are the two ways out: they share closed_, so
 * the listener is told of the end once, and both give the game's input back. A banner has no such
 * life of its own: it is built for its slot and stays until someone destroys it.
 */
#include "game/ui/HouseAdverts.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

using platform::UIColour;
namespace colours = platform::uicolours;
using A = platform::TextAnchor;

// The texts of one advert. A banner takes only the kicker and the title from it.
struct Advert {
    const char* kicker;
    const char* title;
    const char* body;
    const char* action;
};
// The game's own modes and its store.
const Advert kHouseAdverts[HouseInterstitial::kAdverts] = {
    {"SNIPER MISSIONS", "One clean shot",
     "Climb to the high ground and clear the rooftops in the sniper campaign.",
     "Pick a sniper mission from the main menu"},
    {"ASSAULT CAMPAIGN", "20 assault missions",
     "Storm the port, the warehouses and the streets of Orvane City, wave after wave.",
     "Play the assault campaign from the main menu"},
    {"WEAPON STORE", "Better gear, faster wins", "Rifles, grenades and armour are waiting in the store.",
     "Open the store from the main menu"},
};

// Reuses the object's RectTransform or adds one, so callers need not know whether it is there.
// With equal anchors `size` is the size itself; with anchors {0, 0} and {1, 1} it is added to the
// parent's size, so zero fills the parent.
platform::RectTransform& Rect(platform::GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax,
                              glm::vec2 pos, glm::vec2 size) {
    auto* r = o.GetComponent<platform::RectTransform>();
    if (!r) r = &o.AddComponent<platform::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return *r;
}

platform::Image& Panel(platform::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                       glm::vec4 colour, float radius = 0) {
    platform::GameObject& o = parent.world().Create(name, &parent.transform());
    Rect(o, glm::vec2(0.5f), glm::vec2(0.5f), pos, size);
    auto& img = o.AddComponent<platform::Image>();
    img.colour = colour;
    img.cornerRadius = radius;
    // Decoration must not take the pointer: a click on the card has to reach the backdrop's
    // button, and a banner must not block the screen beneath it.
    img.raycastTarget = false;
    return img;
}

platform::Text& Label(platform::GameObject& parent, const std::string& name, const std::string& text,
                      glm::vec2 pos, glm::vec2 size, float fontSize, bool bold, glm::vec4 colour,
                      A align = A::MiddleCenter) {
    platform::GameObject& o = parent.world().Create(name, &parent.transform());
    Rect(o, glm::vec2(0.5f), glm::vec2(0.5f), pos, size);
    auto& t = o.AddComponent<platform::Text>();
    t.SetText(text);
    t.fontSize = fontSize;
    t.font = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    t.colour = colour;
    t.alignment = align;
    t.raycastTarget = false;
    return t;
}

}  // namespace

// The constructor and destructor are defined here because the header only declares VirtualInput,
// and the unique_ptr member needs the complete type to delete it.
HouseInterstitial::HouseInterstitial() = default;
HouseInterstitial::~HouseInterstitial() = default;

HouseInterstitial* HouseInterstitial::Open(platform::World& world, std::weak_ptr<AdvertListener> listener,
                                           int advert) {
    platform::GameObject& root = world.Create("House Interstitial");
    // It must report its end even if a scene change comes while it shows.
    world.DontDestroyOnLoad(root);
    auto& card = root.AddComponent<HouseInterstitial>();
    // Held weakly: if the listener is gone when the card ends, lock() gives null and the report is
    // skipped.
    card.listener_ = std::move(listener);
    // The remainder keeps the sign of a negative number, so it is shifted and taken again: -1
    // gives -1, then 2, and stays 2; 4 gives 1. The table index is thus within range for either
    // sign.
    card.Build(((advert % kAdverts) + kAdverts) % kAdverts);
    return &card;
}

// Without a current input both members stay null, and the card then shows without touching the
// input at all.
void HouseInterstitial::Awake() {
    if (auto* input = platform::VirtualInput::Current()) {
        gameInput_ = input;
        blankInput_ = std::make_unique<platform::VirtualInput>(input->bindings());
    }
}

const std::string& HouseInterstitial::title() const {
    // The method returns a reference, so the fallback has to outlive the call.
    static const std::string empty;
    return title_ ? title_->text() : empty;
}

void HouseInterstitial::Build(int advert) {
    const Advert& a = kHouseAdverts[advert];
    platform::GameObject& root = gameObject();
    root.AddComponent<platform::Canvas>().sortOrder = kSortOrder;
    Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The whole screen is the advert: a click anywhere closes it, and nothing under it is pressed.
    auto& back = root.AddComponent<platform::Image>();
    back.colour = UIColour(0x0b0e13, 0.92f);
    back.raycastTarget = true;
    auto& backButton = root.AddComponent<platform::Button>();
    backButton.targetGraphic = platform::Ref<platform::Graphic>(&back);
    backButton.onClick.AddListener(this, &HouseInterstitial::Close);

    platform::GameObject& card = root.world().Create("Card", &root.transform());
    Rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {860, 420});
    Panel(card, "Panel", {0, 0}, {860, 420}, colours::kPanel, 20);
    // The card's left side is at -430, half of 860; a bar 6 wide centred on -427 covers -430 to
    // -424 and so lies flush with it.
    Panel(card, "Edge", {-427, 0}, {6, 380}, colours::kAccent, 3);
    Panel(card, "Tag", {-350, 170}, {96, 32}, UIColour(0x262b33), 8);
    Label(card, "Tag Text", "ADVERT", {-350, 170}, {96, 32}, 15, true, UIColour(0x9aa3ad));
    Label(card, "Kicker", a.kicker, {0, 110}, {760, 36}, 24, true, colours::kAccent);
    title_ = platform::Ref<platform::Text>(
        &Label(card, "Title", a.title, {0, 50}, {800, 70}, 50, true, colours::kText));
    Label(card, "Body", a.body, {0, -30}, {720, 80}, 24, false, UIColour(0xd8dde4));
    Label(card, "Action", a.action, {0, -95}, {720, 36}, 20, false, UIColour(0x9aa3ad));

    // Made before the button so that it is drawn beneath it. At 232 by 72 against 220 by 60, it
    // shows as a border 6 units wide on each side.
    platform::GameObject& ring = root.world().Create("Close Focus", &card.transform());
    Rect(ring, glm::vec2(0.5f), glm::vec2(0.5f), {0, -160}, {232, 72});
    auto& r = ring.AddComponent<platform::Image>();
    r.colour = colours::kAccent;
    r.cornerRadius = 14;
    r.raycastTarget = false;
    closeRing_ = platform::Ref<platform::Image>(&r);
    platform::GameObject& b = root.world().Create("Close", &card.transform());
    Rect(b, glm::vec2(0.5f), glm::vec2(0.5f), {0, -160}, {220, 60});
    auto& img = b.AddComponent<platform::Image>();
    img.colour = UIColour(0x262b33);
    img.cornerRadius = 10;
    auto& button = b.AddComponent<platform::Button>();
    button.targetGraphic = platform::Ref<platform::Graphic>(&img);
    button.onClick.AddListener(this, &HouseInterstitial::Close);
    closeButton_ = platform::Ref<platform::Button>(&button);
    Label(b, "Label", "Close", {0, 0}, {220, 60}, 24, true, colours::kText);
    Label(root, "Hint", "Esc / B to close", {0, -250}, {400, 30}, 18, false, UIColour(0x9aa3ad));
    // Escape and the pad's back button close it as the button does.
    if (auto* ui = world().GetSystem<platform::UISystem>())
        ui->events().cancelled.Add(this, &HouseInterstitial::Close);
}

void HouseInterstitial::Update() {
    if (closed_) return;
    // Set again each frame, so another input made current in the meantime does not stay in force
    // while the card shows.
    if (blankInput_) platform::VirtualInput::SetCurrent(blankInput_.get());
    // Unscaled time keeps the ring pulsing when the game's time scale is 0.
    shown_ += world().time().unscaledDeltaTime;
    // Focus that has moved elsewhere is pulled back, so a submit press lands on Close and not on a
    // button of the screen beneath.
    if (closeButton_ && !closeButton_->isSelected() && world().GetSystem<platform::UISystem>())
        closeButton_->Select();
    if (closeRing_) {
        const bool focused = closeButton_ && closeButton_->isSelected();
        // The opacity swings between 0.5 and 1, about once a second (6 radians per second);
        // without focus the ring is invisible.
        closeRing_->colour.a = focused ? 0.75f + 0.25f * std::sin(shown_ * 6.0f) : 0.0f;
    }
}

void HouseInterstitial::Close() {
    if (closed_) return;
    // Set before the listener is called, so a second Close, or the OnDestroy that follows, reports
    // nothing more.
    closed_ = true;
    if (auto l = listener_.lock()) l->InterstitialClosed();
    GiveInputBack();
    world().Destroy(gameObject());
}

// Puts the game's input back only while the blank one is still current, so an input set by other
// code is left alone and a second call does nothing. It must run before blankInput_ is freed, or
// the current input would point at a deleted object. gameInput_ is not owned here and has to
// outlive the card.
void HouseInterstitial::GiveInputBack() {
    if (gameInput_ && platform::VirtualInput::Current() == blankInput_.get())
        platform::VirtualInput::SetCurrent(gameInput_);
}

void HouseInterstitial::OnDestroy() {
    // Removed from outside (the end of the run): it still reports its end.
    if (!closed_) {
        closed_ = true;
        if (auto l = listener_.lock()) l->InterstitialClosed();
    }
    GiveInputBack();
}

HouseBanner* HouseBanner::Open(platform::World& world, BannerSlot slot) {
    platform::GameObject& root = world.Create("House Banner");
    world.DontDestroyOnLoad(root);
    auto& banner = root.AddComponent<HouseBanner>();
    // Build reads slot_ to choose the advert and the place, so it is set first.
    banner.slot_ = slot;
    banner.Build();
    return &banner;
}

void HouseBanner::Build() {
    platform::GameObject& root = gameObject();
    root.AddComponent<platform::Canvas>().sortOrder = kSortOrder;
    Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    platform::GameObject& strip = root.world().Create("Strip", &root.transform());
    // The slot's own number picks the advert, so a slot shows the same one each time; the
    // remainder keeps the index inside the table.
    const Advert& a = kHouseAdverts[static_cast<int>(slot_) % HouseInterstitial::kAdverts];
    // Positions count from the top left corner to the strip's centre: 170 less half of 300 leaves
    // a margin of 20, and 325 less half of 250 puts the top 200 down.
    if (slot_ == BannerSlot::Rectangle) {
        // The medium rectangle, 200 units down the left edge.
        Rect(strip, {0, 1}, {0, 1}, {170, -325}, {300, 250});
        Panel(strip, "Panel", {0, 0}, {300, 250}, UIColour(0x1c2129, 0.95f), 12);
        Label(strip, "Kicker", a.kicker, {0, 80}, {280, 30}, 18, true, colours::kAccent);
        Label(strip, "Title", a.title, {0, 20}, {280, 70}, 26, true, colours::kText);
        Label(strip, "Body", "Orvane Commando", {0, -60}, {280, 30}, 16, false, UIColour(0x9aa3ad));
        return;
    }
    const bool top = slot_ == BannerSlot::Top;
    // The strip hangs on the middle of its edge; its centre is 30 units in and half its height is
    // 25, which leaves a gap of 5.
    Rect(strip, {0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f}, {0, top ? -30.0f : 30.0f}, {640, 50});
    Panel(strip, "Panel", {0, 0}, {640, 50}, UIColour(0x1c2129, 0.92f), 8);
    Panel(strip, "Edge", {-317, 0}, {6, 40}, colours::kAccent, 3);
    Label(strip, "Kicker", a.kicker, {-180, 0}, {250, 40}, 17, true, colours::kAccent);
    Label(strip, "Title", std::string(a.title) + " - Orvane Commando", {110, 0}, {380, 40}, 17, false,
          colours::kText, A::MiddleLeft);
}
