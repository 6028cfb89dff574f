/*
 * Loads UI screens written as JSON into a World through SceneLoader and checks both outcomes. A
 * good file goes through ParseFile, Instantiate and LayoutAll, and then its objects are looked up
 * by id to compare components, references and rectangles. Bad snippets skip ParseFile and must
 * give no roots and an error that names the place. Both tests register the UI types first, as the
 * JSON names components by type.
 */
#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/RegisterUITypes.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace platform;
using namespace uitest;

TEST(UI_Data, AScreenLoadsFromJsonWithReferencesAndLaysOut) {
    RegisterUITypes(TypeRegistry::Get());
    World world;
    world.MakeCurrent();
    UISystem& ui = world.AddSystem<UISystem>();
    SceneDocument doc;
    DataErrors errors;
    ASSERT_TRUE(SceneLoader::ParseFile(DataPaths::Root() / "ui" / "ExampleScreen.json", doc, errors))
        << (errors.empty() ? "" : errors[0].ToString());
    auto roots = SceneLoader::Instantiate(world, doc, errors);
    ASSERT_TRUE(errors.empty()) << errors[0].ToString();
    ASSERT_EQ(roots.size(), 1u);
    ui.LayoutAll();
    GameObject* title = world.FindById("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text(), "Settings");
    EXPECT_EQ(title->GetComponent<Text>()->font, "DejaVuSans-Bold");
    auto* slider = world.FindById("volume")->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->fillRect.get(), world.FindById("volumeFill")->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
    // The slider sizes its fill through the right anchor, so a value of 0.8 puts anchorMax.x at
    // 0.8.
    EXPECT_EQ(world.FindById("volumeFill")->GetComponent<RectTransform>()->anchorMax, glm::vec2(0.8f, 1));
    // The panel is centred, 600 wide; its vertical group stacks the rows inside the padding.
    const UIRect panel = world.FindById("panel")->GetComponent<RectTransform>()->rect();
    // On a 1280×720 canvas the centred panel starts at (1280 - 600) / 2 = 340 and (720 - 400) / 2
    // = 160.
    ExpectRect(panel, {340, 160, 600, 400});
    const UIRect row = world.FindById("volume")->GetComponent<RectTransform>()->rect();
    EXPECT_NEAR(row.x, 340 + 24, 1e-3f);
    EXPECT_NEAR(row.w, 600 - 48, 1e-3f);
    EXPECT_GT(ui.BuildDrawList().quadCount(), 10u);
}

TEST(UI_Data, BadScreenDataIsReportedWithItsPlace) {
    RegisterUITypes(TypeRegistry::Get());
    World world;
    world.MakeCurrent();
    struct Case {
        const char* json;
        const char* pointer;
    };
    // The faults are an unknown enum name, a fill amount above 1 and a reference to an id no
    // object has. The expected place is a JSON pointer, with indexes counted from 0.
    const Case cases[] = {
        {R"({"objects":[{"id":"a","components":[{"type":"Text","alignment":"Sideways"}]}]})",
         "/objects/0/components/0/alignment"},
        {R"({"objects":[{"id":"a","components":[{"type":"Image","fillAmount":3}]}]})",
         "/objects/0/components/0/fillAmount"},
        {R"({"objects":[{"id":"a","components":[{"type":"Slider","fillRect":"#nowhere"}]}]})",
         "/objects/0/components/0/fillRect"},
    };
    for (const Case& c : cases) {
        SceneDocument doc;
        doc.file = "test.json";
        doc.root = nlohmann::json::parse(c.json);
        DataErrors errors;
        auto roots = SceneLoader::Instantiate(world, doc, errors);
        EXPECT_TRUE(roots.empty()) << c.json;
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_EQ(errors[0].pointer, c.pointer) << errors[0].ToString();
    }
}
