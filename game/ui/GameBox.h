#pragma once
// The generic modal pop-up box of the menu and gameplay scenes: a top bar, a title, a detail text, an
// optional icon and up to three buttons. Callers build a Parameters record per showing, subscribe to
// the world's click events right before Show and unsubscribe in the first handler that runs. The
// positive and negative buttons do not hide the box; the exit button raises ExitClick and hides it.
// It is modal only in look: the game goes on behind it. While one shows in play, the mouse points
// at it instead of turning the view, and Escape (the pad's back) closes it as its X does.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane {

class GameBox : public platform::Component {
public:
    struct Parameters {
        std::string TopBar;
        std::string Title;
        std::string Detail;
        std::string Positive;  // button text; empty hides the button
        std::string Negative;  // button text; empty hides the button
        std::string Icon;      // picture name (data/textures); empty hides the icon frame
    };

    static platform::Event<>& PositiveClick();
    static platform::Event<>& NegativeClick();
    static platform::Event<>& ExitClick();

    void Show(const Parameters& parameters);
    void PositiveButtonCallBack();
    void NegativeButtonCallBack();
    // Raises ExitClick, then hides the box. Callers also use it to close the box from their handlers.
    void ExitButtonCallBack();

    // Whether a box of the current world is showing (the camera then leaves the pointer free).
    static bool AnyOpen();

    void Start() override;
    void LateUpdate() override;
    void Describe(platform::Fields& f) override;

    // Scene data. The box shows and hides `panel` (its own object when unset).
    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::Text> TopBarTitle;
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> detail;
    platform::Ref<platform::Image> Icon;  // its parent object is the icon frame
    platform::Ref<platform::GameObject> positiveButton;
    platform::Ref<platform::GameObject> negativeButton;
    platform::Ref<platform::GameObject> exitButton;
    platform::Ref<platform::Text> positiveButtonText;
    platform::Ref<platform::Text> negativeButtonText;

    // What the box shows (also without widgets).
    bool visible() const { return visible_; }
    const std::string& topBarText() const { return topBar_; }
    const Parameters& shown() const { return shown_; }
    bool positiveVisible() const { return !shown_.Positive.empty(); }
    bool negativeVisible() const { return !shown_.Negative.empty(); }
    bool iconVisible() const { return !shown_.Icon.empty(); }
    int showCount() const { return showCount_; }

private:
    void SetVisible(bool on);

    bool visible_ = false;
    bool connected_ = false;  // the buttons are connected once, when the box first starts
    std::string topBar_;
    Parameters shown_;
    int showCount_ = 0;
};

}  // namespace Orvane
