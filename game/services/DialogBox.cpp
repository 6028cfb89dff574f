/*
 * Builds a modal pop-up in code, with a dimmed full-screen canvas, a panel, texts, an optional
 * picture and one or two buttons, and reports the answer through a callback. Create makes the
 * object and its widgets at once, so SetPopUpDetails can fill them in before Start takes the
 * focus. Update then holds the focus on the box and runs the optional timeout. Clicks, cancel and
 * timeout all end in Remove, and answered_ lets at most one answer through. The shared PopUps
 * state is what AnyOpen reads.
 */
#include "game/services/DialogBox.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

using platform::UIColour;
namespace colours = platform::uicolours;

constexpr float kAutoDestroyAfter = 2;  // seconds
constexpr float kWidth = 640, kHeight = 340;

struct PopUps {
    int open = 0;             // pop-ups alive in this world
    // -1 means that none has been answered yet.
    long answeredFrame = -1;  // the frame the last one was answered in
};
PopUps& State() { return platform::CurrentState<PopUps>(); }

// Reuses a RectTransform the object already has and adds one only when there is none.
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

// Both anchors sit at the parent's middle, so pos is an offset from the parent's centre and size
// is the full size.
platform::GameObject& Child(platform::GameObject& parent, const std::string& name, glm::vec2 pos,
                            glm::vec2 size) {
    platform::GameObject& o = parent.world().Create(name, &parent.transform());
    Rect(o, glm::vec2(0.5f), glm::vec2(0.5f), pos, size);
    return o;
}

platform::Text& Label(platform::GameObject& o, float fontSize, bool bold, glm::vec4 colour) {
    auto& t = o.AddComponent<platform::Text>();
    t.fontSize = fontSize;
    t.font = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    t.colour = colour;
    t.alignment = platform::TextAnchor::MiddleCenter;
    // The text lets presses through to the button or panel behind it.
    t.raycastTarget = false;
    return t;
}

}  // namespace

// The world owns the new object, so the returned pointer is good only until the box is destroyed,
// which an answer, a cancel or the timeout brings about.
DialogBox* DialogBox::Create(platform::Transform& parent, const std::string& popUpName) {
    platform::GameObject& o = parent.gameObject().world().Create(popUpName, &parent);
    auto& box = o.AddComponent<DialogBox>();
    box.popUpName_ = popUpName;
    box.Build();
    return &box;
}

// Stays true for the rest of the frame in which a box was closed, even once the count has dropped.
// Code that runs later in that frame can therefore tell that the input was already used by a
// pop-up.
bool DialogBox::AnyOpen() {
    const PopUps& s = State();
    const platform::World* w = platform::World::Current();
    return s.open > 0 || (w && s.answeredFrame == static_cast<long>(w->time().frameCount));
}

bool DialogBox::negativeShown() const {
    return negativeButton_ && negativeButton_->gameObject().activeSelf();
}

// Counts the box as open and creates every widget, including the ones a given pop-up may not need;
// Layout later shows, hides and moves them. counted_ records that this box raised the count, so
// that OnDestroy lowers it once.
void DialogBox::Build() {
    ++State().open;
    counted_ = true;
    platform::GameObject& root = gameObject();
    // A canvas of its own above the screen it is put on, filling it.
    root.AddComponent<platform::Canvas>().sortOrder = 800;
    // Anchors from corner to corner with no extra size stretch the root over its whole parent.
    Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& dim = root.AddComponent<platform::Image>();
    dim.colour = UIColour(0x05070a, 0.7f);
    dim.raycastTarget = true;  // nothing under the pop-up is pressed while it is up

    platform::GameObject& panel = Child(root, "Panel", {0, 0}, {kWidth, kHeight});
    auto& bg = panel.AddComponent<platform::Image>();
    bg.colour = colours::kPanel;
    bg.cornerRadius = 18;
    bg.raycastTarget = true;
    // The strip's centre is at 340 / 2 - 3 = 167 and it is 6 high, so with a centred pivot its top
    // lies at 170, level with the panel's edge.
    platform::GameObject& edge = Child(panel, "Edge", {0, kHeight / 2 - 3}, {kWidth - 40, 6});
    auto& e = edge.AddComponent<platform::Image>();
    e.colour = colours::kAccent;
    e.cornerRadius = 3;
    e.raycastTarget = false;

    headingText_ = platform::Ref<platform::Text>(
        &Label(Child(panel, "Heading", {0, 110}, {580, 50}), 32, true, colours::kText));
    instructionText_ = platform::Ref<platform::Text>(
        &Label(Child(panel, "Instruction", {0, 20}, {560, 110}), 22, false, UIColour(0xd8dde4)));
    instructionText_->wrap = true;
    bottomLineText_ = platform::Ref<platform::Text>(
        &Label(Child(panel, "Bottom Line", {0, -145}, {560, 26}), 15, false, UIColour(0x9aa3ad)));
    platform::GameObject& pic = Child(panel, "Picture", {-220, 20}, {120, 120});
    displayImage_ = platform::Ref<platform::Image>(&pic.AddComponent<platform::Image>());
    displayImage_->raycastTarget = false;
    pic.SetActive(false);

    auto makeButton = [&](const char* name, glm::vec2 pos, void (DialogBox::*press)(),
                          platform::Ref<platform::Button>& button, platform::Ref<platform::Text>& label,
                          platform::Ref<platform::Image>& ring) {
        // The focus ring is 232 by 72 against the button's 220 by 60, which leaves a border of 6
        // on each side. It is a sibling of the button, not a child, so Layout has to move and hide
        // both together.
        platform::GameObject& r = Child(panel, std::string(name) + " Focus", pos, {232, 72});
        auto& ri = r.AddComponent<platform::Image>();
        ri.colour = colours::kAccent;
        ri.cornerRadius = 14;
        ri.raycastTarget = false;
        ring = platform::Ref<platform::Image>(&ri);
        platform::GameObject& b = Child(panel, name, pos, {220, 60});
        auto& img = b.AddComponent<platform::Image>();
        img.colour = UIColour(0x262b33);
        img.cornerRadius = 10;
        auto& btn = b.AddComponent<platform::Button>();
        btn.targetGraphic = platform::Ref<platform::Graphic>(&img);
        btn.onClick.AddListener(this, press);
        button = platform::Ref<platform::Button>(&btn);
        label = platform::Ref<platform::Text>(
            &Label(Child(b, "Label", {0, 0}, {220, 60}), 24, true, colours::kText));
    };
    makeButton("Positive", {150, -85}, &DialogBox::PositiveClick, positiveButton_, positiveLabel_,
               positiveRing_);
    makeButton("Negative", {-150, -85}, &DialogBox::NegativeClick, negativeButton_, negativeLabel_,
               negativeRing_);
    bottomLineText_->gameObject().SetActive(false);
}

// Arranges the widgets for one or two buttons and with or without a picture. It sets both states
// each time, so a box can be given new details and change from one form to the other.
void DialogBox::Layout(bool twoButtons, bool withPicture, const std::string& image) {
    if (displayImage_) {
        displayImage_->gameObject().SetActive(withPicture);
        if (withPicture) displayImage_->sprite = image;
    }
    // Without a picture the texts take its place across the panel.
    const float textX = withPicture ? 70.0f : 0.0f;
    // The picture spans -280 to -160 across the panel. A text 420 wide centred on 70 spans -140 to
    // 280, leaving a gap of 20; without a picture, 560 centred on 0 uses the full -280 to 280.
    const float textW = withPicture ? 420.0f : 560.0f;
    for (platform::Text* t : {headingText_.get(), instructionText_.get()}) {
        if (!t) continue;
        auto* r = t->gameObject().GetComponent<platform::RectTransform>();
        r->anchoredPosition.x = textX;
        r->sizeDelta.x = textW;
    }
    if (negativeButton_) {
        negativeButton_->gameObject().SetActive(twoButtons);
        if (negativeRing_) negativeRing_->gameObject().SetActive(twoButtons);
    }
    if (positiveButton_) {
        // Two buttons sit at 150 and -150; a single one moves to the middle.
        const float x = twoButtons ? 150.0f : 0.0f;
        positiveButton_->gameObject().GetComponent<platform::RectTransform>()->anchoredPosition.x = x;
        if (positiveRing_)
            positiveRing_->gameObject().GetComponent<platform::RectTransform>()->anchoredPosition.x = x;
    }
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText, const std::string& negativeButtonText,
                                const std::string& instruction, const std::string& image,
                                const std::string& bottomLine) {
    // This name is also what the answer callback receives, so it tells the caller which pop-up was
    // answered.
    popUpName_ = popUpName;
    gameObject().name = popUpName;
    if (headingText_) headingText_->SetText(heading);
    if (instructionText_) instructionText_->SetText(instruction);
    if (positiveLabel_) positiveLabel_->SetText(positiveButtonText);
    if (negativeLabel_) negativeLabel_->SetText(negativeButtonText);
    Layout(true, !image.empty(), image);
    // hasBottomLine is read at this moment, so it must be set before the call for the line to
    // show.
    if (bottomLineText_) {
        bottomLineText_->gameObject().SetActive(hasBottomLine);
        if (hasBottomLine) bottomLineText_->SetText(bottomLine);
    }
}

// The one-button form: it hides the negative button and the bottom line, whatever an earlier call
// had shown.
void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText, const std::string& instruction,
                                const std::string& image) {
    popUpName_ = popUpName;
    gameObject().name = popUpName;
    if (headingText_) headingText_->SetText(heading);
    if (instructionText_) instructionText_->SetText(instruction);
    if (positiveLabel_) positiveLabel_->SetText(positiveButtonText);
    Layout(false, !image.empty(), image);
    if (bottomLineText_) bottomLineText_->gameObject().SetActive(false);
}

// The fourth string here is the picture, while in the five-string form it is the instruction. This
// form clears the instruction text.
void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText, const std::string& image) {
    SetPopUpDetails(popUpName, heading, positiveButtonText, std::string(), image);
}

void DialogBox::Start() {
    if (auto* ui = world().GetSystem<platform::UISystem>())
        ui->events().cancelled.Add(this, &DialogBox::Cancel);
    if (positiveButton_) positiveButton_->Select();
}

void DialogBox::Update() {
    shown_ += world().time().unscaledDeltaTime;
    // The timeout closes the box without calling answer_, so a caller must not count on hearing
    // back from an autoDestroy pop-up.
    if (autoDestroy && shown_ >= kAutoDestroyAfter) {
        Remove();
        return;
    }
    // Modal: the focus never wanders to the screen under the pop-up.
    const bool onOwn = (positiveButton_ && positiveButton_->isSelected()) ||
                       (negativeButton_ && negativeShown() && negativeButton_->isSelected());
    // Focus that has left the box, or rests on a negative button that is now hidden, goes back to
    // the positive one.
    if (!onOwn && positiveButton_ && world().GetSystem<platform::UISystem>()) positiveButton_->Select();
    // Swings between 0.5 and 1.0, about once a second (2 pi / 6 = 1.05 s). The ring of a button
    // without focus gets alpha 0.
    const float pulse = 0.75f + 0.25f * std::sin(shown_ * 6.0f);
    if (positiveRing_)
        positiveRing_->colour.a = positiveButton_ && positiveButton_->isSelected() ? pulse : 0.0f;
    if (negativeRing_)
        negativeRing_->colour.a = negativeButton_ && negativeButton_->isSelected() ? pulse : 0.0f;
}

void DialogBox::PositiveClick() {
    if (answered_) return;
    // Set before the callback runs, so a second click arriving during it or before the object is
    // gone does nothing.
    answered_ = true;
    if (answer_) answer_(popUpName_, true);
    Remove();
}

void DialogBox::NegativeClick() {
    if (answered_) return;
    answered_ = true;
    if (answer_) answer_(popUpName_, false);
    Remove();
}

void DialogBox::Cancel() {
    // Escape answers as the button that says no; with one button, that one just closes.
    if (negativeShown()) {
        NegativeClick();
    } else {
        // This path does not call answer_: cancelling a one-button box closes it without reporting
        // an answer.
        answered_ = true;
        Remove();
    }
}

// The common end of every way to close the box. Setting answered_ here also blocks clicks after a
// timeout or cancel, and the frame is noted for AnyOpen. The IsDestroying test avoids a second
// destroy request.
void DialogBox::Remove() {
    answered_ = true;
    State().answeredFrame = static_cast<long>(world().time().frameCount);
    if (!IsDestroying()) world().Destroy(gameObject());
}

// The count is lowered here and not in Remove, so a box that is destroyed without being answered
// is taken off as well.
void DialogBox::OnDestroy() {
    if (counted_ && State().open > 0) --State().open;
    counted_ = false;
}
