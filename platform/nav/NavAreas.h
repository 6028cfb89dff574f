#pragma once
// The named areas of the navigation mesh. Level pieces tag their triangles with an area ("Walkable" by
// default, "Cover" for the ground behind cover walls); agents and queries pass a mask of the areas they
// may use. Area index i owns mask bit 1 << i. Used by the mesh builder, the crowd and game queries.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace platform {

class NavAreas {
public:
    static constexpr int kWalkable = 0;
    static constexpr int kCover = 1;
    // Rasterised as solid (it blocks and may hold up other ground) but never walked on.
    static constexpr int kNotWalkable = -1;
    static constexpr uint32_t kAllAreas = 0xFFFFFFFFu;

    // "Walkable", "Cover" or "Not Walkable"; nullopt for a name outside the table.
    static std::optional<int> Find(std::string_view name);
    // Mask of the named areas; an unknown name adds nothing and is logged.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static uint32_t Mask(std::string_view name) { return Mask({name}); }
    static std::string_view Name(int area);  // "" outside the table
    static int Count();                      // walkable areas in the table
    static float Cost(int area);             // path cost per metre, >= 1
};

}  // namespace platform
