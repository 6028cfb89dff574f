/*
 * Looks areas up by scanning one constant table in both directions: names give indices and mask
 * bits, indices give names and costs. Names must match exactly, including case.
 */
#include "platform/nav/NavAreas.h"

#include <spdlog/spdlog.h>

#include <array>

namespace platform {

namespace {

struct AreaRow {
    std::string_view name;
    int index;
    float cost;
};

// Cover costs the same as open ground: the brain picks cover by destination, not by route.
constexpr std::array<AreaRow, 3> kTable{{
    {"Walkable", NavAreas::kWalkable, 1.0f},
    {"Cover", NavAreas::kCover, 1.0f},
    {"Not Walkable", NavAreas::kNotWalkable, 1.0f},
}};

}  // namespace

std::optional<int> NavAreas::Find(std::string_view name) {
    for (const AreaRow& row : kTable)
        if (row.name == name) return row.index;
    return std::nullopt;
}

uint32_t NavAreas::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        std::optional<int> area = Find(name);
        if (!area) {
            spdlog::warn("nav: unknown area \"{}\" in an area mask (known: Walkable, Cover)", name);
            continue;
        }
        // Not Walkable has index -1 and so owns no bit; a shift by a negative count would be
        // undefined. Walkable and Cover together give 1 | 2 = 3.
        if (*area >= 0) mask |= 1u << *area;
    }
    return mask;
}

std::string_view NavAreas::Name(int area) {
    for (const AreaRow& row : kTable)
        if (row.index == area) return row.name;
    return {};
}

int NavAreas::Count() {
    int n = 0;
    // Negative indices are skipped, so this table counts 2.
    for (const AreaRow& row : kTable)
        if (row.index >= 0) ++n;
    return n;
}

float NavAreas::Cost(int area) {
    for (const AreaRow& row : kTable)
        if (row.index == area) return row.cost;
    // An index outside the table costs the same as open ground.
    return 1.0f;
}

}  // namespace platform
