/*
 * Plays a timed sequence of cards as a rewarded video and connects it, with the house
 * interstitials and banners, to the advert manager. HouseVideo::Open builds the widgets once;
 * Update then advances elapsed_, and Animate works out the whole picture from that number. Finish
 * and OnDestroy share finished_, so the listener hears of the end once, and of the reward only
 * when the clock has run to kLength. HouseVideoProvider opens the adverts and keeps track of them,
 * while HouseVideoInstaller gives the manager its callbacks in Awake and the provider in Start.
 */
#include "game/ui/HouseVideo.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/core/Loading.h"
#include "game/services/AdsManager.h"
#include "game/ui/Paused.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

using platform::UIColour;
namespace colours = platform::uicolours;

constexpr float kEnter = 0.55f;  // seconds a card takes to come in
constexpr float kLeave = 0.4f;   // and to go

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
// A cubic that starts fast and settles gently: halfway through it is already at 0.875. Clamping
// first gives 0 before the start and 1 after the end, so Animate can pass in times from outside
// the movement.
float EaseOut(float t) {
    t = Clamp01(t);
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// Sets the pivot too, by default the centre, so `pos` says where the middle of the object goes.
platform::RectTransform& Rect(platform::GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax,
                              glm::vec2 pos, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    auto* r = o.GetComponent<platform::RectTransform>();
    if (!r) r = &o.AddComponent<platform::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    r->pivot = pivot;
    return *r;
}

platform::GameObject& Child(platform::GameObject& parent, const std::string& name) {
    return parent.world().Create(name, &parent.transform());
}

platform::Image& Panel(platform::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                       glm::vec4 colour, float radius = 0) {
    platform::GameObject& o = Child(parent, name);
    Rect(o, glm::vec2(0.5f), glm::vec2(0.5f), pos, size);
    auto& img = o.AddComponent<platform::Image>();
    img.colour = colour;
    img.cornerRadius = radius;
    // Keeps the pointer for the backdrop and the close button; pictures and panels are only looked
    // at.
    img.raycastTarget = false;
    return img;
}

platform::Text& Label(platform::GameObject& parent, const std::string& name, const std::string& text,
                      glm::vec2 pos, glm::vec2 size, float fontSize, bool bold, glm::vec4 colour,
                      platform::TextAnchor align = platform::TextAnchor::MiddleCenter) {
    platform::GameObject& o = Child(parent, name);
    Rect(o, glm::vec2(0.5f), glm::vec2(0.5f), pos, size);
    auto& t = o.AddComponent<platform::Text>();
    t.SetText(text);
    t.fontSize = fontSize;
    t.font = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    t.colour = colour;
    t.alignment = align;
    t.raycastTarget = false;
    t.shadow = true;
    return t;
}

struct CardText {
    const char* kicker;
    const char* title;
    const char* body;
};

// Little pictures drawn from panels, one per feature card.
void Crosshair(platform::GameObject& at, glm::vec2 c) {
    // A corner radius of half the side makes a circle. The hole, 20 units smaller and in a dark
    // colour, leaves a ring 10 wide, so it must come after the ring and before the bars and the
    // dot.
    Panel(at, "Ring", c, {150, 150}, colours::kAccent, 75);
    Panel(at, "Hole", c, {130, 130}, UIColour(0x141820), 65);
    Panel(at, "Bar H", c, {170, 6}, colours::kAccent);
    Panel(at, "Bar V", c, {6, 170}, colours::kAccent);
    Panel(at, "Dot", c, {16, 16}, colours::kDanger, 8);
}
void Scope(platform::GameObject& at, glm::vec2 c) {
    Panel(at, "Tube", c + glm::vec2(0, 0), {190, 46}, UIColour(0x6e7780), 12);
    Panel(at, "Lens", c + glm::vec2(80, 0), {70, 70}, UIColour(0x8fb7d9), 35);
    Panel(at, "Glint", c + glm::vec2(90, 12), {18, 18}, colours::kText, 9);
    Panel(at, "Mount", c + glm::vec2(-30, -40), {70, 22}, UIColour(0x2f3328), 4);
}
// The lower crates reach from -75 to 15 around the centre and the third from 15 to 105, so it
// rests exactly on top of them.
void Crates(platform::GameObject& at, glm::vec2 c) {
    Panel(at, "Crate A", c + glm::vec2(-50, -30), {90, 90}, UIColour(0xa57a4a), 6);
    Panel(at, "Crate B", c + glm::vec2(50, -30), {90, 90}, UIColour(0x8a4b2a), 6);
    Panel(at, "Crate C", c + glm::vec2(0, 60), {90, 90}, UIColour(0x5d6b4f), 6);
    Panel(at, "Stripe", c + glm::vec2(0, 60), {90, 14}, colours::kAccent);
}

}  // namespace

HouseVideo::HouseVideo() = default;
HouseVideo::~HouseVideo() = default;

HouseVideo* HouseVideo::Open(platform::World& world, std::weak_ptr<AdvertListener> listener) {
    platform::GameObject& root = world.Create("House Video");
    // It must report its end even if a scene change comes while it shows.
    world.DontDestroyOnLoad(root);
    auto& video = root.AddComponent<HouseVideo>();
    video.listener_ = std::move(listener);
    video.Build();
    return &video;
}

// Keeps the game's input and prepares a blank one with the same bindings for Update to put in its
// place. With no current input both stay null and nothing is swapped.
void HouseVideo::Awake() {
    if (auto* input = platform::VirtualInput::Current()) {
        gameInput_ = input;
        blankInput_ = std::make_unique<platform::VirtualInput>(input->bindings());
    }
}

// Rounds up, so "1" stands until the last second is over. The small subtraction absorbs rounding
// in the running sum: 3.00001 seconds left reads as 3, not 4.
int HouseVideo::secondsLeft() const {
    return std::max(0, static_cast<int>(std::ceil(kLength - elapsed_ - 1e-4f)));
}

const std::string& HouseVideo::countdownText() const {
    static const std::string empty;
    return countdown_ ? countdown_->text() : empty;
}

void HouseVideo::Build() {
    // A second call would add every widget again and list the cards twice.
    if (built_) return;
    built_ = true;
    platform::GameObject& root = gameObject();
    auto& canvas = root.AddComponent<platform::Canvas>();
    canvas.sortOrder = kSortOrder;
    Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Full-screen and opaque: it takes every pointer, so nothing of the game under it is pressed.
    auto& back = root.AddComponent<platform::Image>();
    back.colour = UIColour(0x0b0e13);
    back.raycastTarget = true;

    // The city at dusk behind the cards: sky bands and a skyline.
    {
        platform::GameObject& sky = Child(root, "Sky");
        // The bands are anchored to fractions of the screen: the sky from 45% up to the top, the
        // haze from 30% to 50%, so the two overlap at the horizon.
        Rect(sky, {0, 0.45f}, {1, 1}, {0, 0}, {0, 0});
        sky.AddComponent<platform::Image>().colour = UIColour(0x3c6fa8, 0.35f);
        sky.GetComponent<platform::Image>()->raycastTarget = false;
        platform::GameObject& haze = Child(root, "Haze");
        Rect(haze, {0, 0.3f}, {1, 0.5f}, {0, 0}, {0, 0});
        haze.AddComponent<platform::Image>().colour = UIColour(0x8fb7d9, 0.18f);
        haze.GetComponent<platform::Image>()->raycastTarget = false;
        Panel(root, "Sun", {380, 40}, {220, 220}, UIColour(0xf2a93b, 0.22f), 110);
        const float heights[] = {150, 230, 180, 300, 210, 260, 140, 320, 200, 170, 250, 190, 280, 160};
        const int n = static_cast<int>(std::size(heights));
        // Each building takes an equal share of the width, 1/14 for the 14 heights, less 4 units
        // that leave a gap to the next. It is placed by its centre, so half its height as y sets
        // its foot on the bottom edge: 75 for a height of 150.
        for (int i = 0; i < n; ++i) {
            platform::GameObject& b = Child(root, "Building");
            const float w = 1.0f / n;
            Rect(b, {w * i, 0}, {w * (i + 1), 0}, {0, heights[i] * 0.5f}, {-4, heights[i]});
            auto& img = b.AddComponent<platform::Image>();
            img.colour = UIColour(i % 2 ? 0x1c2129 : 0x232931);
            img.raycastTarget = false;
        }
    }

    // The cards, one after another over the length of the video.
    const CardText texts[] = {
        {"ORVANE CITY NEEDS YOU", "Orvane Commando", "Take back the city, one street at a time."},
        {"CAMPAIGN", "20 assault missions", "Storm warehouses, the port and the rooftops, wave after wave."},
        {"PRECISION", "Sniper missions", "Long sight lines, high ground and one clean shot."},
        {"ARSENAL", "Upgrade your gear", "Rifles, grenades and armour from the store. Play now!"},
    };
    // One bound more than there are cards: card i runs from bounds[i] to bounds[i + 1], so card 1
    // has 4.0 to 7.6 s. Sharing the bounds leaves no gap between cards. A new card needs its text,
    // its bound and a higher loop count together.
    const float bounds[] = {0, 4.0f, 7.6f, 11.2f, kLength};
    for (int i = 0; i < 4; ++i) {
        platform::GameObject& o = Child(root, "Card " + std::to_string(i));
        Card card;
        card.rect =
            platform::Ref<platform::RectTransform>(&Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {880, 400}));
        // The group lets Animate fade a card with everything on it through one alpha value.
        card.group = platform::Ref<platform::CanvasGroup>(&o.AddComponent<platform::CanvasGroup>());
        card.group->blocksRaycasts = false;
        card.from = bounds[i];
        card.to = bounds[i + 1];
        const CardText& t = texts[i];
        // The opening card is a bare title over the skyline; the others get a panel, a picture on
        // the left and text on the right.
        if (i == 0) {
            Label(o, "Kicker", t.kicker, {0, 120}, {860, 40}, 24, true, colours::kAccent);
            platform::Text& title =
                Label(o, "Title", t.title, {0, 20}, {1100, 120}, 80, true, colours::kText);
            title.outline = true;
            // The title stays on one line; its box of 1100 is wider than the card's 880 to give it
            // room.
            title.wrap = false;
            Panel(o, "Rule", {0, -50}, {420, 6}, colours::kAccent, 3);
            Label(o, "Body", t.body, {0, -100}, {860, 50}, 28, false, UIColour(0xd8dde4));
        } else {
            Panel(o, "Panel", {0, 0}, {880, 400}, colours::kPanel, 20);
            Panel(o, "Edge", {-437, 0}, {6, 360}, colours::kAccent, 3);
            platform::GameObject& pic = Child(o, "Picture");
            Rect(pic, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 400});
            if (i == 1) Crosshair(pic, {-270, 0});
            if (i == 2) Scope(pic, {-270, 0});
            if (i == 3) Crates(pic, {-270, 0});
            using A = platform::TextAnchor;
            // A box 520 wide centred on 120 covers -140 to 380, which leaves the left of the card
            // to the picture around -270.
            Label(o, "Kicker", t.kicker, {120, 110}, {520, 36}, 22, true, colours::kAccent, A::MiddleLeft);
            Label(o, "Title", t.title, {120, 50}, {520, 70}, 46, true, colours::kText, A::MiddleLeft);
            Label(o, "Body", t.body, {120, -50}, {520, 110}, 24, false, UIColour(0xd8dde4), A::UpperLeft);
            // The opening card has no step label, so i counts the feature cards as 1 to 3.
            Label(o, "Step", std::to_string(i) + " / 3", {360, -160}, {120, 30}, 18, false,
                  UIColour(0x9aa3ad), A::MiddleRight);
        }
        cards_.push_back(card);
    }

    // Top: what this is, the countdown and the close button.
    using A = platform::TextAnchor;
    {
        platform::GameObject& tag = Child(root, "Advert Tag");
        Rect(tag, {0, 1}, {0, 1}, {120, -44}, {200, 40});
        auto& bg = tag.AddComponent<platform::Image>();
        bg.colour = colours::kPanel;
        bg.cornerRadius = 10;
        bg.raycastTarget = false;
        Label(tag, "Text", "Reward video", {0, 0}, {200, 40}, 18, true, colours::kText);

        platform::GameObject& cd = Child(root, "Countdown");
        // Measured from the top right corner, the text ends at -115 and the focus ring around the
        // close button begins at -96, so they do not touch.
        Rect(cd, {1, 1}, {1, 1}, {-265, -44}, {300, 40});
        countdown_ = platform::Ref<platform::Text>(
            &Label(cd, "Text", "", {0, 0}, {300, 40}, 20, true, colours::kText, A::MiddleRight));
    }
    {
        // Made before the button so that it lies under it; 80 against 68 leaves a rim of 6 units.
        platform::GameObject& ring = Child(root, "Close Focus");
        Rect(ring, {1, 1}, {1, 1}, {-56, -44}, {80, 80});
        auto& r = ring.AddComponent<platform::Image>();
        r.colour = colours::kAccent;
        r.cornerRadius = 40;
        r.raycastTarget = false;
        closeRing_ = platform::Ref<platform::Image>(&r);

        platform::GameObject& b = Child(root, "Close");
        Rect(b, {1, 1}, {1, 1}, {-56, -44}, {68, 68});
        auto& img = b.AddComponent<platform::Image>();
        img.colour = UIColour(0x262b33);
        img.cornerRadius = 34;
        auto& button = b.AddComponent<platform::Button>();
        button.targetGraphic = platform::Ref<platform::Graphic>(&img);
        // Animate switches the button on once canClose() allows it.
        button.interactable = false;
        button.onClick.AddListener(this, &HouseVideo::Close);
        closeButton_ = platform::Ref<platform::Button>(&button);
        closeLabel_ =
            platform::Ref<platform::Text>(&Label(b, "Label", "", {0, 0}, {68, 68}, 26, true, colours::kText));
        // Escape and the pad's back button close it as the button does.
        if (auto* ui = world().GetSystem<platform::UISystem>())
            ui->events().cancelled.Add(this, &HouseVideo::Close);
    }

    // Bottom: how far the video is, and what waiting earns.
    {
        platform::GameObject& track = Child(root, "Progress");
        Rect(track, {0, 0}, {1, 0}, {0, 4}, {0, 8});
        auto& t = track.AddComponent<platform::Image>();
        t.colour = glm::vec4(1, 1, 1, 0.12f);
        t.raycastTarget = false;
        platform::GameObject& fill = Child(track, "Fill");
        Rect(fill, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto& f = fill.AddComponent<platform::Image>();
        f.colour = colours::kAccent;
        // The bar keeps its full size over the track and reveals only the share given by its fill
        // amount, so progress needs no change of layout.
        f.type = platform::Image::Type::Filled;
        f.fillMethod = platform::Image::FillMethod::Horizontal;
        f.SetFillAmount(0);
        f.raycastTarget = false;
        progress_ = platform::Ref<platform::Image>(&f);
        platform::GameObject& hint = Child(root, "Hint");
        Rect(hint, {0.5f, 0}, {0.5f, 0}, {0, 40}, {900, 36});
        Label(hint, "Text", "Watch to the end to earn your reward", {0, 0}, {900, 36}, 20, false,
              UIColour(0xd8dde4));
    }
    // Sets the texts, the button and the cards for time 0, so they are right even before the first
    // Update.
    Animate();
}

void HouseVideo::Update() {
    if (finished_) return;
    // The game reads no input while the video shows; this runs before every other component.
    if (blankInput_) platform::VirtualInput::SetCurrent(blankInput_.get());
    // The button takes the focus only when it can be used, and from then on takes it back whenever
    // it is lost.
    if (closeButton_ && !closeButton_->isSelected()) {
        if (auto* ui = world().GetSystem<platform::UISystem>(); ui && canClose()) closeButton_->Select();
    }
    // Unscaled, so the video goes on while game time is stopped.
    elapsed_ += world().time().unscaledDeltaTime;
    if (elapsed_ >= kLength) {
        // Held at exactly kLength so that the last Animate shows a full bar and "Reward earned"
        // before Finish removes the object.
        elapsed_ = kLength;
        Animate();
        Finish(true);
        return;
    }
    Animate();
}

// Derives everything from elapsed_ and keeps no state between calls, so it can run at any point of
// the video.
void HouseVideo::Animate() {
    if (countdown_) {
        const int left = secondsLeft();
        countdown_->SetText(elapsed_ >= kLength ? "Reward earned"
                                                : "Reward in " + std::to_string(left) + " s");
    }
    if (progress_) progress_->SetFillAmount(Clamp01(elapsed_ / kLength));
    if (closeButton_) {
        const bool can = canClose();
        if (closeButton_->interactable != can) closeButton_->SetInteractable(can);
        if (closeLabel_) {
            // Rounded like secondsLeft, but counting down to the moment the button opens; the
            // label then changes from the number to an X.
            const int wait = std::max(0, static_cast<int>(std::ceil(kCloseAfter - elapsed_ - 1e-4f)));
            closeLabel_->SetText(can ? "X" : std::to_string(wait));
            closeLabel_->colour = can ? colours::kText : glm::vec4(0.75f, 0.75f, 0.75f, 1);
        }
    }
    if (closeRing_) {
        const bool focused = closeButton_ && closeButton_->isSelected() && canClose();
        const float pulse = 0.75f + 0.25f * std::sin(elapsed_ * 6.0f);
        // The ring pulses between half and full opacity, and only while the button is both focused
        // and usable.
        closeRing_->colour.a = focused ? pulse : 0.0f;
    }
    for (size_t i = 0; i < cards_.size(); ++i) {
        Card& c = cards_[i];
        if (!c.rect || !c.group) continue;
        // The last card has no leaving movement: it stays in place until the video ends.
        const bool last = i + 1 == cards_.size();
        // Card 1 starts at 4.0 s; at 4.275 s half of kEnter has passed and `in` is 0.875.
        const float in = EaseOut((elapsed_ - c.from) / kEnter);
        // Leaving begins kLeave before the card's end: for card 1 that is 7.2 s, and at 7.4 s
        // `out` is 0.875.
        const float out = last ? 0.0f : EaseOut((elapsed_ - (c.to - kLeave)) / kLeave);
        // The end is exclusive, so at a shared bound the old card hides as the next one starts and
        // two are never seen together.
        const bool visible = elapsed_ >= c.from && (last || elapsed_ < c.to);
        c.group->alpha = visible ? in * (1 - out) : 0.0f;
        // A card slides in from 90 units on the right, rests at 0 and leaves to 90 on the left;
        // card 1 at 7.4 s is at -78.75.
        const float x = (1 - in) * 90.0f - out * 90.0f;
        c.rect->anchoredPosition = {x, 20};
        // The title card shrinks from 1.12 to its full size as it enters, while the others grow
        // from 0.95.
        const float s = i == 0 ? 1.12f - 0.12f * in : 0.95f + 0.05f * in;
        c.rect->gameObject().transform().SetLocalScale({s, s, 1});
    }
}

void HouseVideo::Close() {
    // The cancel event calls this as well, whatever the button's state, so the check for
    // canClose() has to be here.
    if (finished_ || !canClose()) return;
    Finish(false);
}

// The single end for a video that ran out or was closed. finished_ is set before the listener is
// called, so whatever it triggers cannot end the video twice.
void HouseVideo::Finish(bool completed) {
    if (finished_) return;
    finished_ = true;
    if (auto l = listener_.lock()) {
        // The reward is reported before the closing, so a listener that settles matters in
        // Closed() already knows of it.
        if (completed) l->RewardEarned();
        l->Closed();
    }
    // Only the blank input is replaced; if other code has made another one current, that one
    // stays. OnDestroy repeats this step, which then finds nothing to do.
    if (gameInput_ && platform::VirtualInput::Current() == blankInput_.get())
        platform::VirtualInput::SetCurrent(gameInput_);
    world().Destroy(gameObject());
}

void HouseVideo::OnDestroy() {
    // Removed from outside (the end of the run): the video closed without its reward.
    if (!finished_) {
        finished_ = true;
        if (auto l = listener_.lock()) l->Closed();
    }
    if (gameInput_ && platform::VirtualInput::Current() == blankInput_.get())
        platform::VirtualInput::SetCurrent(gameInput_);
}

void HouseVideoProvider::ShowRewardedVideo() {
    // video_ is not reset here when a video ends, so this check relies on the Ref turning empty
    // once its object is destroyed.
    if (video_) {
        spdlog::warn("house video: one already shows");
        return;
    }
    auto l = listener();
    video_ = platform::Ref<HouseVideo>(HouseVideo::Open(*world_, l));
    // The caller waits for an answer through the listener, so a video that could not open is
    // reported too.
    if (!video_ && l) l->Failed();
}

void HouseVideoProvider::ShowInterstitial(InterstitialPlacement) {
    auto l = listener();
    if (interstitial_) {
        spdlog::warn("house adverts: an interstitial already shows");
        return;
    }
    // The counter moves on only when a card is really opened, and Open wraps it into the table, so
    // the adverts come in turn.
    interstitial_ = platform::Ref<HouseInterstitial>(HouseInterstitial::Open(*world_, l, nextAdvert_++));
    if (!interstitial_ && l) l->InterstitialClosed();
}

// Can be called repeatedly: showing a banner that is already up, or hiding one that is not,
// changes nothing. The slot's number is the index into banners_.
void HouseVideoProvider::SetBannerVisible(BannerSlot slot, bool visible) {
    platform::Ref<HouseBanner>& b = banners_[static_cast<int>(slot)];
    if (visible && !b) b = platform::Ref<HouseBanner>(HouseBanner::Open(*world_, slot));
    if (!visible && b) {
        world_->Destroy(b->gameObject());
        // Emptied at once, so a request to show the slot again straight away builds a new banner.
        b = {};
    }
}

void HouseVideoInstaller::Awake() {
    // Gameplay action: a mission runs, has not ended, and its pause screen is not up.
    AdsManager::SetActionCheck([] {
        const Orvane::GameSession& s = Orvane::GameSession::Current();
        if (!s.running || s.gameEnd) return false;
        platform::World* w = platform::World::Current();
        // With no current world there is no pause screen to find, and a running mission counts as
        // action.
        return !(w && w->FindObjectOfType<Orvane::GamePlay::Paused>());
    });
    AdsManager::SetLevelSource([] {
        const Orvane::GameSession& s = Orvane::GameSession::Current();
        // Outside a running mission the level is given as 0.
        return s.running ? s.missionNo : 0;
    });
    AdsManager::SetSceneLoadLink([](platform::GameObject& screen, const std::string& name, int index) {
        auto* loading = screen.GetComponentInChildren<Orvane::Loading>(true);
        if (!loading) {
            spdlog::error("adverts: the loading-screen template has no loading screen");
            return false;
        }
        // A scene name takes precedence; the index counts only when the name is empty.
        return name.empty() ? loading->LoadScene(index) : loading->LoadScene(name);
    });
}

void HouseVideoInstaller::Start() {
    AdsManager* ads = gameObject().GetComponent<AdsManager>();
    // A later copy of the manager gives way; only the one of the run takes the house video.
    if (!ads || AdsManager::Instance() != ads) return;
    // A provider that has already been set is kept.
    if (!ads->provider()) ads->SetProvider(std::make_unique<HouseVideoProvider>(world()));
}

// Asks each frame until the manager exists and has a video to offer, then shows one and stays
// idle.
void HouseVideoPreview::Update() {
    if (shown_) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->HasRewardedVideo()) return;
    // Set before the call, so later frames do not ask for a second video.
    shown_ = true;
    ads->ShowRewardedVideo(RewardType::Cash, 0);
}
