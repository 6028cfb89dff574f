#pragma once
// The small pop-up the advert manager shows (consent, age, IP permission, rating, policy): a heading,
// an instruction, an optional picture and one or two buttons. It is modal: a backdrop takes every
// pointer, the focus stays on its buttons (arrows move between them, Enter presses), and Escape or
// the pad's back button answers as the negative button does (or the only one). The object is named
// after its pop-up name and the manager acts on that name when a button is pressed.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

class DialogBox : public platform::Component {
public:
    // Builds an empty pop-up under `parent`, named `popUpName`.
    static DialogBox* Create(platform::Transform& parent, const std::string& popUpName);

    // The three forms: two buttons with a bottom line; one button with an instruction; one button.
    void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                         const std::string& positiveButtonText, const std::string& negativeButtonText,
                         const std::string& instruction, const std::string& image,
                         const std::string& bottomLine);
    void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                         const std::string& positiveButtonText, const std::string& instruction,
                         const std::string& image);
    void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                         const std::string& positiveButtonText, const std::string& image);

    // What a button press does, given the pop-up's name and whether it was the positive button.
    using Answer = std::function<void(const std::string& popUpName, bool positive)>;
    void SetAnswer(Answer answer) { answer_ = std::move(answer); }

    // Presses as the buttons do; then the pop-up removes itself (once, whatever removes it first).
    void PositiveClick();
    void NegativeClick();
    void Remove();

    // Whether a pop-up of this world is up (to the end of the frame it was answered in, so the
    // Escape that answered it is not taken again by the screen under it).
    static bool AnyOpen();

    const std::string& popUpName() const { return popUpName_; }
    platform::Text* headingText() const { return headingText_.get(); }
    platform::Text* instructionText() const { return instructionText_.get(); }
    platform::Text* bottomLineText() const { return bottomLineText_.get(); }
    platform::Button* positiveButton() const { return positiveButton_.get(); }
    platform::Button* negativeButton() const { return negativeButton_.get(); }
    bool negativeShown() const;

    bool autoDestroy = false;  // removes itself 2 s after it starts
    bool hasBottomLine = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Layout(bool twoButtons, bool withPicture, const std::string& image);
    void Cancel();

    std::string popUpName_;
    Answer answer_;
    bool answered_ = false;
    bool counted_ = false;
    float shown_ = 0;
    platform::Ref<platform::Text> headingText_, instructionText_, bottomLineText_;
    platform::Ref<platform::Image> displayImage_;
    platform::Ref<platform::Button> positiveButton_, negativeButton_;
    platform::Ref<platform::Text> positiveLabel_, negativeLabel_;
    platform::Ref<platform::Image> positiveRing_, negativeRing_;
};
