/*
 * Reads the crates' prize lists from JSON, checks them against the item catalogue, pays a prize to
 * the player and keeps the count of unopened crates in the preferences. Shared calls LoadFile,
 * which fills the record through Describe and then applies CheckContent; one error from either
 * rejects the whole file. PayPrize still looks up the catalogue record itself, as a screen can
 * carry lists that never went through these checks.
 */
#include "game/store/CrateModels.h"

#include <spdlog/spdlog.h>

#include "game/common/SaturatingAdd.h"
#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"
#include "platform/store/Prefs.h"

namespace Orvane::Crates {

void PrizeContent::Describe(platform::Fields& f) {
    f.Field("name", name, {.required = true, .doc = "shown on the reward screen"});
    f.Field("image", image, {.doc = "picture name"});
    f.Field("model", model, {.doc = "object template shown growing out of the crate (optional)"});
    f.Field("prize", prize, {.required = true, .doc = "prize kind"});
    f.Field("item", item, {.doc = "the catalogue kind an item prize adds to"});
    // CheckContent does not test the amount; the lower bound of 1 is stated here.
    f.Field("amount", amount, {.min = 1, .required = true, .doc = "cash, xp or item count, >= 1"});
}

void CrateModels::Describe(platform::Fields& f) {
    f.Field("prizeType1Models", prizeType1Models, {.required = true, .doc = "prizes of the first crate"});
    f.Field("prizeType2Models", prizeType2Models, {.required = true, .doc = "prizes of the second crate"});
    f.Field("prizeType3Models", prizeType3Models, {.required = true, .doc = "prizes of the third crate"});
    f.Field("prizeType4Models", prizeType4Models, {.required = true, .doc = "prizes of the fourth crate"});
}

const std::vector<PrizeContent>& CrateModels::ListOf(int kind) const {
    // Static because a reference to it is returned, which must stay valid after the call for a
    // kind outside 0 to 3.
    static const std::vector<PrizeContent> none;
    switch (kind) {
        case 0:
            return prizeType1Models;
        case 1:
            return prizeType2Models;
        case 2:
            return prizeType3Models;
        case 3:
            return prizeType4Models;
        default:
            return none;
    }
}

void CrateModels::CheckContent(const std::string& file, const std::filesystem::path& catalogue,
                               platform::DataErrors& errors) const {
    // Catalogue errors go into a list of their own: an unreadable catalogue is not blamed on the
    // crates file, and the record lookup below is then skipped.
    platform::DataErrors catalogueErrors;
    auto records = Inventory::InventoryDetail::LoadFile(catalogue.string(), catalogueErrors);
    for (int kind = 0; kind < kCrateKinds; ++kind) {
        // Error paths join the one-based field name and the zero-based prize place: the first
        // prize of kind 2 is /prizeType3Models/0.
        const std::string at = "/prizeType" + std::to_string(kind + 1) + "Models";
        const auto& list = ListOf(kind);
        if (list.empty())
            errors.push_back({file, at, "the crate has no prizes; opening it would give nothing"});
        for (size_t i = 0; i < list.size(); ++i) {
            const PrizeContent& p = list[i];
            const std::string here = at + "/" + std::to_string(i);
            if (p.name.empty()) errors.push_back({file, here + "/name", "expected the prize's name"});
            if (p.image.empty()) errors.push_back({file, here + "/image", "expected the prize's picture"});
            // Tested before the item rule, so a gold prize is not also asked for a catalogue kind.
            if (p.prize == Prize::gold) {
                errors.push_back(
                    {file, here + "/prize", "gold: the game keeps no gold balance to pay it into"});
            } else if (p.prize != Prize::cash && p.prize != Prize::xp) {
                if (p.item == Enum::InventoryType::None)
                    errors.push_back(
                        {file, here + "/item", "an item prize needs the catalogue kind it adds to"});
                else if (records && !records->getCurrentDetail(p.item))
                    errors.push_back({file, here + "/item",
                                      std::string("the catalogue has no ") + platform::EnumName(p.item)});
            }
        }
    }
}

std::optional<CrateModels> CrateModels::LoadFile(const std::string& path, platform::DataErrors& errors) {
    // The caller's list may already hold errors, so success is judged by growth: 2 before and 2
    // after passes, 3 after fails.
    size_t before = errors.size();
    CrateModels models;
    if (!platform::LoadRecord(path, models, errors)) {
        // A failed read that added no error gets one here, so the caller has a reason to show.
        if (errors.size() == before)
            errors.push_back({platform::DataPaths::Relative(path), "", "the crate prizes could not be read"});
        return std::nullopt;
    }
    models.CheckContent(platform::DataPaths::Relative(path), platform::DataPaths::Root() / "catalogue.json",
                        errors);
    if (errors.size() != before) return std::nullopt;
    return models;
}

// The static is initialised once, so a failed load is kept too: the lists stay empty until the
// program restarts.
const CrateModels& CrateModels::Shared() {
    // Content, read once for the run.
    static const CrateModels models = [] {
        const auto path = platform::DataPaths::Root() / "crates.json";
        platform::DataErrors errors;
        auto loaded = LoadFile(path.string(), errors);
        if (loaded) return *loaded;
        spdlog::error("the crate prizes could not be loaded; the crates hold nothing this run");
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        return CrateModels{};
    }();
    return models;
}

// Cash and xp go to Generic as the prize amount itself, not as a new total; other kinds raise a
// catalogue record's count. Gold has no branch here and would be treated as an item prize, but
// CheckContent keeps it out of loaded files.
bool PayPrize(const PrizeContent& prize) {
    Generic* g = Generic::Instance();
    if (!g) {
        spdlog::warn("crates: no game state to pay \"{}\" into", prize.name);
        return false;
    }
    if (prize.prize == Prize::cash) {
        g->SetCash(prize.amount);
        return true;
    }
    if (prize.prize == Prize::xp) {
        g->SetXp(prize.amount);
        return true;
    }
    Inventory::Details* d = g->ivDetail ? g->ivDetail->getCurrentDetail(prize.item) : nullptr;
    if (!d) {
        spdlog::warn("crates: \"{}\" names no catalogue record; nothing paid", prize.name);
        return false;
    }
    d->amount += static_cast<float>(prize.amount);
    d->picked = true;
    // Ownership is set just for records with isReuse; the others gain the count and the picked
    // mark.
    if (d->isReuse) d->purchased = true;
    return true;
}

// Stored counts are found by this key, so changing its form would lose crates already won. Kind 0
// gives MysteryCrate0.
std::string HeldCrateKey(int kind) { return "MysteryCrate" + std::to_string(kind); }

int HeldCrates(int kind) { return std::max(0, platform::Prefs::GetInt(HeldCrateKey(kind), 0)); }

// A negative count uses crates up. The result is floored at 0: 2 held and -1 leaves 1, while 0
// held and -1 stays 0. A kind outside the four writes nothing.
void AddHeldCrate(int kind, int count) {
    if (kind < 0 || kind >= kCrateKinds) return;
    platform::Prefs::SetInt(HeldCrateKey(kind), std::max(0, SaturatingAdd(HeldCrates(kind), count)));
}

}  // namespace Orvane::Crates
