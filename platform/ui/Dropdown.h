#pragma once
// A choice among `options`: clicking it (or Enter / A) opens a list over the whole canvas, one
// button per option; picking one sets the value, raises onValueChanged and closes the list, and a
// click beside the list or Escape / B closes it unchanged. The caption text shows the chosen option.
// SetValue from code raises nothing.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Button;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    float itemHeight = 64;  // canvas units; a touch target
    float fontSize = 22;    // canvas units
    UIEvent<int> onValueChanged;

    void Describe(Fields& f) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    int value() const { return value_; }
    void SetValue(int v) { Set(v, false); }
    void Set(int v, bool notify);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    void RefreshShownValue();

    bool isOpen() const { return bool(list_); }
    void Show();
    void Hide();
    // The option buttons while open (for tests and navigation).
    std::vector<Button*> items() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;

private:
    void Pick(int index);
    int value_ = 0;
    Ref<GameObject> list_;  // the blocker holding the list
    std::vector<Ref<Button>> items_;
};

}  // namespace platform
