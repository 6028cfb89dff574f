/*
 * Binds twelve front-end component classes to the string names under which a TypeRegistry knows
 * them, one call per class and with no other state touched. The class is fixed by the template
 * argument and the name by the string.
 */
#include "game/ui/FrontTypes.h"

#include "game/core/Loading.h"
#include "game/core/ScreenFader.h"
#include "game/ui/AutoScrolling.h"
#include "game/ui/Indicator.h"
#include "game/ui/MainMenuSimple.h"
#include "game/ui/OffScreenIndicatorPoint.h"
#include "game/ui/ProgressUI.h"
#include "game/ui/RandomBg.h"
#include "game/ui/TweenerUI.h"
#include "game/ui/TypeWritingEffect.h"
#include "game/ui/UIBaseRotation.h"
#include "game/ui/UIElementAnimationController.h"
#include "platform/core/TypeRegistry.h"

void RegisterFrontTypes(platform::TypeRegistry& r) {
    // Data refers to the type by the string, so a C++ class can be renamed freely while its string
    // stays, but changing the string breaks data that uses it.
    r.Component<Orvane::ProgressUI>("ProgressUI");
    r.Component<Orvane::Indicator>("Indicator");
    r.Component<Orvane::OffScreenIndicatorPoint>("OffScreenIndicatorPoint");
    r.Component<Orvane::ScreenFader>("ScreenFader");
    r.Component<Orvane::Loading>("Loading");
    r.Component<Orvane::TweenerUI>("TweenerUI");
    r.Component<Orvane::UIElementAnimationController>("UIElementAnimationController");
    r.Component<Orvane::TypeWritingEffect>("TypeWritingEffect");
    r.Component<Orvane::AutoScrolling>("AutoScrolling");
    r.Component<Orvane::UIBaseRotation>("UIBaseRotation");
    r.Component<Orvane::RandomBg>("RandomBg");
    r.Component<Orvane::MainMenuSimple>("MainMenuSimple");
}
