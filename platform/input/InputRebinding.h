#pragma once
// The player's rebinding of the game's actions: the defaults of data/input.json, the bindings in
// force, and the changes the settings screen makes to them. An action row is one button ("Reload"),
// or one direction of a movement axis ("Horizontal+"); buttons the defaults bind identically on
// every device ("Jump" and "Roll" on Space and pad A) are one row, because the designers meant
// them to share. Each row has a keyboard-and-mouse column and a gamepad column; assigning an input
// to a column replaces what the column held.
//
// A conflict is another row already holding the input in the same column, unless the defaults
// already had both rows share it (the pad's B cancels menus and crouches in play on purpose).
// Rows are written to the profile as overrides of the defaults, one text per changed column
// (EncodeColumn / ApplyColumn), never into data/input.json.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputBindings.h"

namespace platform {

enum class BindColumn { KeyboardMouse, Gamepad };

// One physical input a column can hold.
struct InputRef {
    enum class Kind { Key, MouseButton, PadButton, PadAxis } kind = Kind::Key;
    int code = -1;  // SDL scancode, SDL mouse button, SDL controller button or axis
    bool operator==(const InputRef&) const = default;

    BindColumn column() const {
        return kind == Kind::Key || kind == Kind::MouseButton ? BindColumn::KeyboardMouse
                                                              : BindColumn::Gamepad;
    }
    std::string DisplayName() const;  // "Space", "Mouse left", "Pad A", "Pad right trigger"
    std::string Token() const;        // "key:Space", "mouse:left", "pad:a", "padaxis:righttrigger"
    static std::optional<InputRef> FromToken(std::string_view token);
};

class InputRebinding {
public:
    struct Row {
        std::string id;                    // the first action's name, "+" / "-" for an axis direction
        std::string label;                 // "Jump / Roll", "Horizontal +"
        std::vector<std::string> actions;  // the buttons (or the one axis direction) it drives
        std::string axis;                  // set for an axis direction
        int direction = 0;                 // +1 or -1 for an axis direction
    };

    explicit InputRebinding(InputBindings defaults = {});

    const std::vector<Row>& rows() const { return rows_; }
    const InputBindings& defaults() const { return defaults_; }
    const InputBindings& current() const { return current_; }
    std::optional<size_t> FindRow(std::string_view id) const;

    std::vector<InputRef> Bound(size_t row, BindColumn column) const;
    std::string BoundText(size_t row, BindColumn column) const;  // "W, Up"; "(none)" when empty
    // Other rows holding `input` in its column, against the defaults' sharing (see above).
    std::vector<size_t> Conflicts(size_t row, const InputRef& input) const;
    // Axis directions take keys and pad buttons only: a mouse button or trigger cannot walk.
    bool Accepts(size_t row, const InputRef& input) const;
    // The column of `input` in `row` holds it alone from now on; false when the row refuses it.
    bool Assign(size_t row, const InputRef& input);
    // `row` takes `input`, and each of `others` (its holders) takes what `row` had in that column in
    // its place (less what a third action holds as well, unless that would leave it with nothing):
    // two actions that shared the input share the old binding instead.
    bool Swap(size_t row, const InputRef& input, const std::vector<size_t>& others);
    void Reset(size_t row);  // both columns back to the defaults
    void ResetAll();
    bool IsDefault(size_t row, BindColumn column) const;

    // The override of a column as stored text: input tokens joined by ",", "" for none.
    std::string EncodeColumn(size_t row, BindColumn column) const;
    // Replaces a column from stored text; false (nothing changed, `why` says what was wrong) for a
    // token that names no input or an input of the other column.
    bool ApplyColumn(size_t row, BindColumn column, std::string_view text, std::string& why);

private:
    std::vector<InputRef> BoundIn(const InputBindings& b, const Row& row, BindColumn column) const;
    void SetColumn(const Row& row, BindColumn column, const std::vector<InputRef>& inputs);

    InputBindings defaults_;
    InputBindings current_;
    std::vector<Row> rows_;
};

}  // namespace platform
