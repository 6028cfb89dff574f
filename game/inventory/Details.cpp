/*
 * Holds the arithmetic, stored keys and data fields of one catalogue record. An upgrade step runs
 * through Next, which raises and stores the level, then SetValue, which reads it back and adds the
 * gain to the value. Counts stay floats in memory and become whole numbers on two separate paths,
 * one for display and one for storage.
 */
#include "game/inventory/Details.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "game/inventory/ItemEntry.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"

namespace Orvane::Inventory {

namespace {
// Casting a double outside the int range is undefined in C++, so the limits are tested before the
// cast. NaN fails both comparisons and needs its own test first.
int SaturatedInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

// Previews what Next will do without changing anything. With Value 15, StartValue 5, Factor 1 and
// Index 1 it gives 15 + 5 * 2 = 25.
float Details::Upgrade::NextValue() const {
    return Value + Factor * (StartValue * static_cast<float>(Index + 1));
}

// Growth is linear in the level: InitialPrice 100 and Factor 1.1 give 100 at level 0, 210 at level
// 1 and 320 at level 2.
int Details::Upgrade::getUpgradePrice() const {
    // In double: the float form of a factor such as 1.1 would land a hair under whole prices.
    double price = InitialPrice + static_cast<double>(Factor) * (static_cast<double>(InitialPrice) * Index);
    return SaturatedInt(std::trunc(price));
}

void Details::Upgrade::Next(Enum::InventoryType ivType) {
    if (Index < std::numeric_limits<int>::max()) Index += 1;
    // Must come before SetValue, which overwrites Index with the stored level; without it the step
    // would be lost.
    platform::Prefs::SetInt(LevelKey(ivType, type), Index);
    SetValue(ivType);
}

// Adds to the present Value instead of computing it from a base, so each call at a level above 0
// raises Value again. With no stored level Index becomes 0 and Value stays as it is.
void Details::Upgrade::SetValue(Enum::InventoryType ivType) {
    Index = platform::Prefs::GetInt(LevelKey(ivType, type), 0);
    Value = Value + StartValue * static_cast<float>(Index) * Factor;
}

void Details::Upgrade::Describe(platform::Fields& f) {
    f.Field("Value", Value, {.doc = "current value of the property"});
    f.Field("type", type);
    f.Field("Icon", Icon, {.doc = "icon picture name"});
    f.Field("InitialPrice", InitialPrice, {.min = 0, .doc = "cash, price of the first step"});
    f.Field("Factor", Factor, {.min = 0, .doc = "scales step size and price growth"});
    f.Field("StartValue", StartValue, {.doc = "step size; step k adds StartValue * Factor * k"});
    f.Field("Index", Index, {.min = 0, .doc = "starting level"});
}

float Details::getUpgardeValue(Enum::InventoryUpgradeType ugType) const {
    for (const auto& u : upgradeList)
        if (u.type == ugType) return u.Value;
    // A missing track and a track whose value is 0 look alike here; GetUpgrade tells them apart.
    return 0;
}

Details::Upgrade* Details::GetUpgrade(Enum::InventoryUpgradeType ugType) {
    for (auto& u : upgradeList)
        if (u.type == ugType) return &u;
    return nullptr;
}

// Changes the record in memory only; nothing is written to Prefs here.
void Details::Purchased() {
    purchased = true;
    amount += pickAmount;
}

// Built from the item type, not from the record's name, so two records of one type would share
// their levels.
std::string Details::LevelKey(Enum::InventoryType ivType, Enum::InventoryUpgradeType ugType) {
    return platform::EnumName(ivType) + platform::EnumName(ugType);
}

std::string Details::CountText(float value) {
    double r = std::round(static_cast<double>(value));  // half away from zero
    long long n = 0;
    if (std::isnan(r))
        n = 0;
    else if (r >= 9.0e18)
        n = 9000000000000000000LL;
    else if (r <= -9.0e18)
        n = -9000000000000000000LL;
    else
        n = static_cast<long long>(r);
    char buf[32];
    if (n < 0)
        std::snprintf(buf, sizeof buf, "-%02lld", -n);
    else
        std::snprintf(buf, sizeof buf, "%02lld", n);
    return buf;
}

// Truncates where CountText rounds: 2.7 is stored as 2 but shown as "03".
int Details::StoredCount(float value) { return SaturatedInt(std::trunc(static_cast<double>(value))); }

// The run-time members picked, purchased and inventoryItem are left out, so catalogue data cannot
// set them.
void Details::Describe(platform::Fields& f) {
    f.Field("name", name, {.required = true, .doc = "display name; stem of the stored keys"});
    f.Field("type", type, {.required = true});
    f.Field("IsShowDetail", IsShowDetail);
    f.Field("weaponShortDetails", weaponShortDetails);
    f.Field("priceInCash", priceInCash, {.min = 0, .doc = "cash: the item, or one refill of pickAmount"});
    f.Field("uiGroup", uiGroup);
    f.Field("IsDefault", IsDefault, {.doc = "owned from the start"});
    f.Field("isReuse", isReuse, {.doc = "bought once and kept"});
    f.Field("isDirectApply", isDirectApply);
    f.Field("isAmount", isAmount);
    f.Field("amountTitle", amountTitle, {.doc = "count label; suffix of the count key"});
    f.Field("amount", amount, {.doc = "starting count"});
    f.Field("pickAmount", pickAmount, {.min = 0, .doc = "added by one pick-up, refill or purchase"});
    f.Field("ivSprite", ivSprite, {.doc = "icon picture name"});
    f.Field("IsUpgrade", IsUpgrade);
    f.Field("upgradeList", upgradeList);
}

}  // namespace Orvane::Inventory
