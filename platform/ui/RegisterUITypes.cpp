/*
 * Binds the UI component classes to the names under which the type registry knows them. It is one
 * flat list run in a single call, and it holds no state of its own.
 */
#include "platform/ui/RegisterUITypes.h"
#include "platform/ui/TouchRegion.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/WorldText.h"

namespace platform {

// The template argument picks the class and the string is its key in data, so changing a string
// breaks screens that use the old name, even though the code still compiles.
void RegisterUITypes(TypeRegistry& r) {
    r.Component<Canvas>("Canvas");
    r.Component<RectTransform>("RectTransform");
    r.Component<CanvasGroup>("CanvasGroup");
    r.Component<TouchRegion>("TouchRegion");
    r.Component<TouchControls>("TouchControls");
    r.Component<Image>("Image");
    r.Component<Text>("Text");
    r.Component<Button>("Button");
    r.Component<Toggle>("Toggle");
    r.Component<ToggleGroup>("ToggleGroup");
    r.Component<Slider>("Slider");
    r.Component<Dropdown>("Dropdown");
    r.Component<ScrollRect>("ScrollRect");
    // LayoutGroup and LinearLayoutGroup have no entry: the first has pure virtual methods and the
    // second a protected constructor, so neither can be created by itself.
    r.Component<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.Component<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.Component<GridLayoutGroup>("GridLayoutGroup");
    r.Component<Mask>("Mask");
    r.Component<RectMask2D>("RectMask2D");
    r.Component<WorldText>("WorldText");
}

}  // namespace platform
