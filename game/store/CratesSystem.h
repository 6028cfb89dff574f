#pragma once
// The crate screen inside the loot store: four crates to choose from, each with the list of prizes it
// may hold (the info button shows it), and the open button. One prize of the crate's list is drawn,
// shown growing out of the opened crate, and listed on the reward screen two seconds later. A crate
// won from a mystery box opens without cash, is used up and pays its prize; any other opening needs a
// balance above the price and neither charges it nor pays the prize: it shows what the crate holds.
#include <string>
#include <vector>

#include "game/store/CrateModels.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Fields;
class Image;
class Text;
}  // namespace platform

namespace Orvane::Crates {

class RewardItem;
class RewardScreen;

// One crate of the screen: its button, its look (a body with a lid that lifts and a burst behind it),
// and the panel listing what it may hold.
class Crate : public platform::Component {
public:
    // Fills `itemList` with one picture per prize of that crate kind.
    void SetDetails(int index);
    // The lid down, the burst hidden: the crate as it stands before an opening.
    void Close();
    // The lid flies off and the burst flares.
    void PlayOpen();
    // The crate's own button: tells the screen which crate was chosen.
    void OnClicked();
    void Start() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::GameObject> button;
    platform::Ref<platform::GameObject> model;     // the crate's look, shown while it is selected
    platform::Ref<platform::GameObject> lid;       // child of the look, lifted by the opening
    platform::Ref<platform::GameObject> burst;     // behind the look, flares on opening
    platform::Ref<platform::GameObject> itemList;  // the panel of possible prizes
    platform::Ref<platform::Text> heldText;        // "x2" when crates of this kind were won
    int defaultPrice = 700;                        // cash, >= 0
    CrateType crateType = CrateType::Crate1;

private:
    bool filled_ = false;
};

class CratesSystem : public platform::Component {
public:
    static CratesSystem* Instance();

    void CrateClicked(int index);
    void onInfoButtonClicked();
    // True when a crate was opened (a won crate's prize paid).
    bool Open();
    void ShowReward();
    void Reset(int index);
    int Cash() const;

    // Escape: the prize list first, then the reward screen; false when nothing was open.
    bool OnCancel();
    bool opening() const { return opening_; }
    // The prize drawn by the last opening, as a place in its crate's list (-1 before any).
    int lastPrize() const { return lastPrize_; }
    int lastList() const { return lastList_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    std::vector<platform::Ref<Crate>> crates;  // in screen order
    platform::Ref<platform::GameObject> infoButton, openButton;
    platform::Ref<platform::Text> openingAmountText;  // the price, or "FREE" for a won crate
    int selectedCrate = 0;
    platform::Ref<RewardScreen> rewardScreen;
    platform::Ref<RewardItem> rewardItem;            // the one entry filled by each opening
    platform::Ref<platform::Image> prizeImage;       // the prize growing out of the opened crate
    platform::Ref<platform::GameObject> noCashText;  // flashed when the balance is too low
    std::string modelsAsset = "crates";              // data/<name>.json
    // A screen without crates.json content of its own (tests) uses these lists.
    CrateModels models;

    static constexpr float kRevealTime = 2.0f;  // seconds from the lid opening to the reward screen

    // The reward screen closed: the chosen crate stands again, ready for the next opening.
    void RewardClosed();

private:
    Crate* Selected() const;
    bool itemListShown() const;
    void OpenClicked();
    void RefreshTexts();
    void Focus(const platform::Ref<platform::GameObject>& o);

    bool opening_ = false;
    bool hasModels_ = false;
    int lastPrize_ = -1;
    int lastList_ = -1;
};

}  // namespace Orvane::Crates
