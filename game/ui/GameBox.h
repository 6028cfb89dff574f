#pragma once
// Placeholder until the gameplay HUD is built: the generic pop-up box with its parameters, what it
// shows, and the three static click events (callers subscribe right before Show and unsubscribe in
// the first handler that runs).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Orvane {

class GameBox : public platform::Component {
public:
    struct Parameters {
        std::string TopBar;
        std::string Title;
        std::string Detail;
        std::string Positive;  // button text; empty hides the button
        std::string Negative;  // button text; empty hides the button
        std::string Icon;      // picture name; empty hides the icon frame
    };

    GameBox();

    static inline platform::Event<> PositiveClick;
    static inline platform::Event<> NegativeClick;
    static inline platform::Event<> ExitClick;

    void Show(const Parameters& parameters);
    void PositiveButtonCallBack();
    void NegativeButtonCallBack();
    // Raises ExitClick, then hides the box.
    void ExitButtonCallBack();

    // What the box shows.
    bool visible() const { return visible_; }
    const std::string& topBarText() const { return topBar_; }
    const Parameters& shown() const { return shown_; }
    bool positiveVisible() const { return !shown_.Positive.empty(); }
    bool negativeVisible() const { return !shown_.Negative.empty(); }
    bool iconVisible() const { return !shown_.Icon.empty(); }
    int showCount() const { return showCount_; }

private:
    bool visible_ = false;
    std::string topBar_;
    Parameters shown_;
    int showCount_ = 0;
};

}  // namespace Orvane
