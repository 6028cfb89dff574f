#pragma once
// The menu scene opened on its store screen, as `orvane --screen store` opens it (or on another
// screen), on a given profile,
// with scripted pointer input: a test clicks the store's own cells, tabs, buttons and upgrade rows
// where they are laid out, and the pop-up box's buttons where it shows them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "game/GameTypes.h"
#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/store/InventoryStore.h"
#include "game/store/ItemGroupHandler.h"
#include "game/store/StoreItem.h"
#include "game/ui/MainMenuController.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"

namespace testsupport {

struct StoreScreen {
    platform::World world;
    platform::UISystem* ui = nullptr;
    platform::ScriptedUIInput input;
    Orvane::Store::InventoryStore* store = nullptr;
    Generic* generic = nullptr;

    // `screen`: the menu screen it opens on (`--screen`'s names); "" for the menu's own first screen.
    explicit StoreScreen(std::unique_ptr<platform::Store> profile = platform::Store::OpenInMemory(),
                         const std::string& screen = "store") {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        world.AddSystem<platform::StoreSystem>(std::move(profile));
        std::string why;
        EXPECT_TRUE(Orvane::MainMenuController::SetStartScreen(screen, why)) << why;
        // Nothing asked for over the screen: no promotion, no daily box.
        platform::Prefs::SetInt("GamePromotion", 1);
        platform::Prefs::SetInt("LootBox_2", 1);
        ui = &world.AddSystem<platform::UISystem>();
        platform::SceneDocument doc;
        platform::DataErrors errors;
        EXPECT_TRUE(platform::SceneLoader::ParseScene("MainMenu", doc, errors));
        platform::SceneLoader::Instantiate(world, doc, errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        ui->SetInputSource(&input);
        ui->SetScreenSize({1280, 720});
        Frames(12);  // past the top bar's slide
        store = Orvane::Store::InventoryStore::Instance();
        generic = Generic::Instance();
    }
    ~StoreScreen() {
        std::string why;
        Orvane::MainMenuController::SetStartScreen("", why);
    }
    StoreScreen(const StoreScreen&) = delete;
    StoreScreen& operator=(const StoreScreen&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    // A pointer click on the centre of `o` as laid out now, then a few frames.
    void Click(platform::GameObject& o) {
        ui->LayoutAll();
        auto* rt = o.GetComponent<platform::RectTransform>();
        ASSERT_TRUE(rt) << o.name;
        input.Click(rt->canvas()->CanvasToScreen(rt->rect()).center());
        Frames(3);
    }
    void Click(const std::string& id) {
        platform::GameObject* o = world.FindById(id);
        ASSERT_TRUE(o) << id;
        Click(*o);
    }
    Orvane::Store::ItemGroupHandler& Tab(int i) {
        return *store->itemGroupHandlers.at(static_cast<size_t>(i));
    }
    Orvane::Store::StoreItem* Cell(Orvane::Store::ItemGroupHandler& tab, Orvane::Enum::InventoryType type) {
        for (const auto& c : tab.items())
            if (c && c->myDetail() && c->myDetail()->type == type) return c.get();
        return nullptr;
    }
    void SetCash(int cash) { generic->SetCash(cash - generic->Cash()); }
};

}  // namespace testsupport
