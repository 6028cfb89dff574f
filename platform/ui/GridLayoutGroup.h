#pragma once
// Children in a grid of equal cells, filled row by row from the top left. The column count follows
// the width (flexible) or is fixed, or the row count is fixed and the columns follow from it.
#include "platform/data/EnumTable.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100, 100};  // canvas units
    glm::vec2 spacing{0};          // canvas units
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // columns or rows, >= 1

    void Describe(Fields& f) override;
    void Arrange(const UIRect& rect, const std::vector<RectTransform*>& children) override;
    glm::vec2 ContentSize(const UIRect& rect, const std::vector<RectTransform*>& children) override;
    void AppendSettings(std::vector<float>& out) const override;

    // Columns and rows for `count` children in `rect`.
    glm::ivec2 GridFor(const UIRect& rect, int count) const;
};

}  // namespace platform

ORVANE_ENUM_NAMES(platform::GridLayoutGroup::Constraint, "GridConstraint",
                  {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
