// The HUD's key hints name the inputs the player has bound, so a rebinding shows on them.
#include <gtest/gtest.h>

#include "game/ui/ActionKeyLabel.h"
#include "platform/data/DataError.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputRebinding.h"

using Orvane::ActionKeyLabel;

TEST(ActionKeyLabel, NamesTheFirstKeyAndPadInputOfTheActionAsBound) {
    platform::InputBindings bindings;
    platform::DataErrors errors;
    // Aim has only a mouse input and PadOnly only a pad input, so the label is also tried with one
    // half absent.
    ASSERT_TRUE(platform::InputBindings::Parse(R"({"buttons": [
        {"name": "Use", "keys": ["E"], "gamepad": ["y"]},
        {"name": "Aim", "mouse": ["right"]},
        {"name": "PadOnly", "gamepad": ["x"]}]})",
                                               "bindings", bindings, errors))
        << (errors.empty() ? "" : errors.front().ToString());
    struct Case {
        const char* action;
        const char* label;
    };
    // A key and a pad input are joined by a slash, a lone input stands without one, and an action
    // that is not bound at all gives an empty label.
    for (const Case& c : {Case{"Use", "E / Pad Y"}, Case{"Aim", "Mouse right"}, Case{"PadOnly", "Pad X"},
                          Case{"Nothing", ""}})
        EXPECT_EQ(ActionKeyLabel::LabelFor(bindings, c.action), c.label) << c.action;

    platform::InputRebinding rebinding(bindings);
    const size_t use = *rebinding.FindRow("Use");
    // Only the key is replaced. The pad input of the row has to survive, which is why the label
    // below still ends in "Pad Y".
    ASSERT_TRUE(
        rebinding.Assign(use, {platform::InputRef::Kind::Key, platform::InputBindings::KeyFromName("F")}));
    EXPECT_EQ(ActionKeyLabel::LabelFor(rebinding.current(), "Use"), "F / Pad Y");
}
