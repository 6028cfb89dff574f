/*
 * Works out a column and row count from the constraint, then uses it both to report the content
 * size and to place the cells. Both paths go through GridFor, so the reported size and the
 * placement agree for the same rectangle and child count.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void GridLayoutGroup::Describe(Fields& f) {
    LayoutGroup::Describe(f);
    f.Field("cellSize", cellSize, {.min = 0, .doc = "canvas units"});
    f.Field("spacing", spacing, {.doc = "canvas units"});
    f.Field("constraint", constraint);
    f.Field("constraintCount", constraintCount, {.min = 1});
}

void GridLayoutGroup::AppendSettings(std::vector<float>& out) const {
    LayoutGroup::AppendSettings(out);
    out.insert(out.end(),
               {cellSize.x, cellSize.y, spacing.x, spacing.y, float(constraint), float(constraintCount)});
}

glm::ivec2 GridLayoutGroup::GridFor(const UIRect& rect, int count) const {
    count = std::max(count, 1);
    int n = std::max(constraintCount, 1);
    int cols;
    if (constraint == Constraint::FixedColumnCount) {
        cols = n;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need 3 columns. The row count is derived again below, so
        // 4 children give 2 columns and only 2 rows.
        cols = (count + n - 1) / n;
    } else {
        float inner = Inner(rect).w;
        // The last column needs no spacing after it, hence the extra spacing.x. An inner width of
        // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns; the 0.001 keeps
        // rounding from losing an exact fit.
        cols = std::max(
            1, int(std::floor((inner + spacing.x + 0.001f) / std::max(1e-3f, cellSize.x + spacing.x))));
    }
    cols = std::clamp(cols, 1, count);
    return {cols, (count + cols - 1) / cols};
}

glm::vec2 GridLayoutGroup::ContentSize(const UIRect& rect, const std::vector<RectTransform*>& children) {
    glm::ivec2 g = GridFor(rect, int(children.size()));
    // GridFor counts at least one child, so an empty group is reset here to leave just its
    // padding.
    if (children.empty()) g = {0, 0};
    float h = float(g.y) * cellSize.y + float(std::max(0, g.y - 1)) * spacing.y + padding.z + padding.w;
    if (constraint == Constraint::FixedRowCount) {
        float w = float(g.x) * cellSize.x + float(std::max(0, g.x - 1)) * spacing.x + padding.x + padding.y;
        return {w, 0};
    }
    return {0, h};
}

void GridLayoutGroup::Arrange(const UIRect& rect, const std::vector<RectTransform*>& children) {
    if (children.empty()) return;
    glm::ivec2 g = GridFor(rect, int(children.size()));
    glm::vec2 block{float(g.x) * cellSize.x + float(g.x - 1) * spacing.x,
                    float(g.y) * cellSize.y + float(g.y - 1) * spacing.y};
    glm::vec2 origin = AlignBlock(Inner(rect), block);
    for (size_t i = 0; i < children.size(); ++i) {
        int col = int(i) % g.x, row = int(i) / g.x;
        float x = origin.x + float(col) * (cellSize.x + spacing.x);
        // Canvas y grows upwards, so rows step down from the block's top edge, and PlaceAt gets
        // the cell's bottom edge.
        float top = origin.y + block.y - float(row) * (cellSize.y + spacing.y);
        children[i]->PlaceAt(rect, {x, top - cellSize.y, cellSize.x, cellSize.y});
    }
}

}  // namespace platform
