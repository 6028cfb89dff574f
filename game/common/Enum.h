/*
 * Gives the game its shared vocabulary of campaigns, items, upgrades, player states and vehicles.
 * Each enumeration is declared in the namespace and then restated below it as a table of name and
 * value pairs. The two halves are kept in step by hand, so adding or changing an enumerator means
 * editing both. The tables give the values a text form, as when MissionBook prints a gun through
 * platform::EnumName.
 */
#pragma once
// The enumerations the whole game shares. Member names are part of persisted keys (item kinds and
// upgrade kinds name catalogue keys) and of the data files, so they keep their exact spelling; the
// values are fixed because stored data and scene files use them.
#include "platform/data/EnumTable.h"

namespace Orvane::Enum {

// Code elsewhere tests one value and lets the other fall through: MissionBook::Of returns the
// assault list for anything but Sniper, while GameData::UnlockedMission returns sniper progress
// for anything but Assualt. A third campaign would therefore get assault records with sniper
// progress unless both are extended.
enum class GameType { Assualt = 0, Sniper = 1 };

enum class GraphicsSettings { Low = 0, Medium = 1, High = 2 };

enum class InputType { Mobile = 0, Computer = 1 };

// The values have gaps, so they cannot serve as indexes into a four-entry array or be walked by
// counting up from Weapon.
enum class InventoryGroup { Weapon = 0, Survival = 3, Explosives = 5, Gift = 6 };

// Item kinds; the values are sparse on purpose and must never be renumbered.
enum class InventoryType {
    // Values 0 to 13 are the kinds MissionBook::IsCampaignGun accepts: AWP48, AWP and M107 for
    // Sniper, the other eleven for Assualt. A new gun is rejected for both campaigns until it is
    // added to that switch.
    Revolver = 0,
    Pistol = 1,
    MP5 = 2,
    AK47 = 3,
    M4 = 4,
    Famas = 5,
    KrissVector = 6,
    M249 = 7,
    AR = 8,
    AWP48 = 9,
    AWP = 10,
    BenelliM4 = 11,
    Remington870 = 12,
    M107 = 13,
    RPG = 14,
    Knife = 25,
    Drinks = 44,
    Foods = 45,
    Shield = 47,
    DefuseKit = 49,
    LockKey = 50,
    Health = 51,
    Grenade = 52,
    Bomb = 62,
    Cash = 70,
    None = 100,  // no item
};

// Numbered independently of InventoryType, so the two must not be cast into each other: Pistol is
// 0 here and 1 there, None is 7 here and 100 there.
enum class WeaponGroup {
    Pistol = 0,
    SMG = 1,
    Rifle = 2,
    ShotGun = 3,
    Special = 4,
    Classics = 5,
    Heavy = 6,
    None = 7
};

enum class InventoryUpgradeType {
    Damage = 0,
    ClipSize = 1,
    FireRate = 2,
    Range = 3,
    Accuracy = 4,
    Power = 5,
    Time = 6
};

enum class PlayerState {
    Idle = 0,
    Run = 1,
    Slide = 2,
    Cover = 3,
    Aiming = 4,
    Shoot = 5,
    Next = 6,
    Left = 7,
    Right = 8,
    Middle = 9,
};

enum class VehicleType { BikeRed = 0, BikeBlack = 1, BikeYellow = 2, Car = 3, Taxi = 4 };

}  // namespace Orvane::Enum

ORVANE_ENUM_NAMES(Orvane::Enum::GameType, "GameType", {{"Assualt", 0}, {"Sniper", 1}});
ORVANE_ENUM_NAMES(Orvane::Enum::GraphicsSettings, "GraphicsSettings",
                  {{"Low", 0}, {"Medium", 1}, {"High", 2}});
ORVANE_ENUM_NAMES(Orvane::Enum::InputType, "InputType", {{"Mobile", 0}, {"Computer", 1}});
ORVANE_ENUM_NAMES(Orvane::Enum::InventoryGroup, "InventoryGroup",
                  {{"Weapon", 0}, {"Survival", 3}, {"Explosives", 5}, {"Gift", 6}});
// Each row carries the enumerator's explicit value, not its position: Knife is the sixteenth row
// but keeps 25.
ORVANE_ENUM_NAMES(
    Orvane::Enum::InventoryType, "InventoryType",
    {{"Revolver", 0}, {"Pistol", 1},      {"MP5", 2},           {"AK47", 3},    {"M4", 4},
     {"Famas", 5},    {"KrissVector", 6}, {"M249", 7},          {"AR", 8},      {"AWP48", 9},
     {"AWP", 10},     {"BenelliM4", 11},  {"Remington870", 12}, {"M107", 13},   {"RPG", 14},
     {"Knife", 25},   {"Drinks", 44},     {"Foods", 45},        {"Shield", 47}, {"DefuseKit", 49},
     {"LockKey", 50}, {"Health", 51},     {"Grenade", 52},      {"Bomb", 62},   {"Cash", 70},
     {"None", 100}});
ORVANE_ENUM_NAMES(Orvane::Enum::WeaponGroup, "WeaponGroup",
                  {{"Pistol", 0},
                   {"SMG", 1},
                   {"Rifle", 2},
                   {"ShotGun", 3},
                   {"Special", 4},
                   {"Classics", 5},
                   {"Heavy", 6},
                   {"None", 7}});
ORVANE_ENUM_NAMES(Orvane::Enum::InventoryUpgradeType, "InventoryUpgradeType",
                  {{"Damage", 0},
                   {"ClipSize", 1},
                   {"FireRate", 2},
                   {"Range", 3},
                   {"Accuracy", 4},
                   {"Power", 5},
                   {"Time", 6}});
ORVANE_ENUM_NAMES(Orvane::Enum::PlayerState, "PlayerState",
                  {{"Idle", 0},
                   {"Run", 1},
                   {"Slide", 2},
                   {"Cover", 3},
                   {"Aiming", 4},
                   {"Shoot", 5},
                   {"Next", 6},
                   {"Left", 7},
                   {"Right", 8},
                   {"Middle", 9}});
ORVANE_ENUM_NAMES(Orvane::Enum::VehicleType, "VehicleType",
                  {{"BikeRed", 0}, {"BikeBlack", 1}, {"BikeYellow", 2}, {"Car", 3}, {"Taxi", 4}});
