/*
 * Holds the default and the current bindings side by side and presents both as rows that a player
 * can rebind. The constructor derives the rows from the defaults and no method changes them
 * afterwards, so row indices stay put while bindings change. Reading goes through BoundIn, which
 * flattens one column of a row into a list of InputRefs. Assign, Swap, Reset and ApplyColumn each
 * build such a list and hand it to SetColumn, which writes it into the current bindings; ResetAll
 * copies the defaults over instead. EncodeColumn and ApplyColumn exchange a column with stored
 * text made of tokens.
 */
#include "platform/input/InputRebinding.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

// These names also go into stored tokens, so renaming one would make FromToken refuse text saved
// under the old name.
constexpr std::pair<const char*, int> kMouseNames[] = {{"left", SDL_BUTTON_LEFT},
                                                       {"middle", SDL_BUTTON_MIDDLE},
                                                       {"right", SDL_BUTTON_RIGHT},
                                                       {"x1", SDL_BUTTON_X1},
                                                       {"x2", SDL_BUTTON_X2}};

std::string MouseName(int button) {
    for (const auto& [name, code] : kMouseNames)
        if (code == button) return name;
    return {};
}

std::string PadButtonName(int b) {
    const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
    return n ? n : "";
}

std::string PadAxisName(int a) {
    const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
    return n ? n : "";
}

// The range test keeps the unbound -1 and codes past SDL's table away from the cast; both give an
// empty name.
std::string KeyName(int code) {
    if (code < 0 || code >= SDL_NUM_SCANCODES) return {};
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
}

// What the player reads on the screen for SDL's controller names.
std::string PadShownName(const std::string& sdl) {
    static const std::pair<const char*, const char*> names[] = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"start", "Start"},
        {"guide", "Guide"},
        {"leftstick", "left stick press"},
        {"rightstick", "right stick press"},
        {"leftshoulder", "left bumper"},
        {"rightshoulder", "right bumper"},
        {"dpup", "d-pad up"},
        {"dpdown", "d-pad down"},
        {"dpleft", "d-pad left"},
        {"dpright", "d-pad right"},
        {"lefttrigger", "left trigger"},
        {"righttrigger", "right trigger"},
    };
    for (const auto& [from, to] : names)
        if (sdl == from) return to;
    // Names not in the table are shown as SDL spells them, so a stick axis reads "Pad leftx".
    return sdl;
}

// Equality covers kind and code, so key 4 and mouse button 4 are different inputs.
bool Contains(const std::vector<InputRef>& list, const InputRef& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

void AddOnce(std::vector<InputRef>& list, const InputRef& r) {
    if (!Contains(list, r)) list.push_back(r);
}

// Two buttons the defaults bind to exactly the same inputs on every device.
bool SameDefaults(const ButtonBinding& a, const ButtonBinding& b) {
    // Vectors compare in order: the same two keys listed the other way round keep the buttons in
    // separate rows.
    if (a.keys != b.keys || a.mouse != b.mouse || a.padButtons != b.padButtons) return false;
    if (a.padAxes.size() != b.padAxes.size()) return false;
    for (size_t i = 0; i < a.padAxes.size(); ++i)
        if (a.padAxes[i].axis != b.padAxes[i].axis || a.padAxes[i].threshold != b.padAxes[i].threshold)
            return false;
    // Two buttons with nothing bound would compare equal too; without this test they would be
    // merged into one row merely for being empty.
    return !(a.keys.empty() && a.mouse.empty() && a.padButtons.empty() && a.padAxes.empty());
}

}  // namespace

std::string InputRef::DisplayName() const {
    switch (kind) {
        case Kind::Key:
            return KeyName(code);
        case Kind::MouseButton:
            return "Mouse " + MouseName(code);
        case Kind::PadButton:
            return "Pad " + PadShownName(PadButtonName(code));
        case Kind::PadAxis:
            return "Pad " + PadShownName(PadAxisName(code));
    }
    return {};
}

// Uses SDL's names, not the ones shown to the player, because FromToken looks them up in SDL
// again. A code without a name leaves a bare prefix such as "key:", which FromToken refuses.
std::string InputRef::Token() const {
    switch (kind) {
        case Kind::Key:
            return "key:" + KeyName(code);
        case Kind::MouseButton:
            return "mouse:" + MouseName(code);
        case Kind::PadButton:
            return "pad:" + PadButtonName(code);
        case Kind::PadAxis:
            return "padaxis:" + PadAxisName(code);
    }
    return {};
}

// A missing colon, an unknown prefix, an empty name and a name that does not resolve all end in
// nullopt.
std::optional<InputRef> InputRef::FromToken(std::string_view token) {
    const size_t colon = token.find(':');
    // Only the first colon separates, so a key name that contains one stays whole: "key:Keypad :"
    // gives the name "Keypad :".
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view kind = token.substr(0, colon);
    const std::string name(token.substr(colon + 1));
    if (name.empty()) return std::nullopt;
    if (kind == "key") {
        const int code = InputBindings::KeyFromName(name);
        if (code >= 0) return InputRef{Kind::Key, code};
    } else if (kind == "mouse") {
        for (const auto& [n, code] : kMouseNames)
            if (name == n) return InputRef{Kind::MouseButton, code};
    } else if (kind == "pad") {
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
        if (b != SDL_CONTROLLER_BUTTON_INVALID) return InputRef{Kind::PadButton, static_cast<int>(b)};
    } else if (kind == "padaxis") {
        const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
        if (a != SDL_CONTROLLER_AXIS_INVALID) return InputRef{Kind::PadAxis, static_cast<int>(a)};
    }
    return std::nullopt;
}

// Members initialize in declaration order, so defaults_ is filled by the move before current_
// copies it; swapping the two declarations would break this.
InputRebinding::InputRebinding(InputBindings defaults) : defaults_(std::move(defaults)), current_(defaults_) {
    // Marks buttons already merged into an earlier row. If buttons 0 and 2 match, row 0 takes both
    // names and the outer loop later skips 2. The id stays the first button's name alone.
    std::vector<bool> taken(defaults_.buttons.size(), false);
    for (size_t i = 0; i < defaults_.buttons.size(); ++i) {
        if (taken[i]) continue;
        const ButtonBinding& b = defaults_.buttons[i];
        // Direction 0 is what marks a button row in the methods below; such a row has no axis
        // name.
        Row row{b.name, b.name, {b.name}, "", 0};
        for (size_t j = i + 1; j < defaults_.buttons.size(); ++j)
            if (!taken[j] && SameDefaults(b, defaults_.buttons[j])) {
                taken[j] = true;
                row.actions.push_back(defaults_.buttons[j].name);
                row.label += " / " + defaults_.buttons[j].name;
            }
        rows_.push_back(std::move(row));
    }
    for (const AxisBinding& a : defaults_.axes)
        for (int dir : {+1, -1}) {
            // Only keys and pad buttons count. An axis driven just by the mouse or a stick gets no
            // row, and one with only positive keys gets just its "+" row.
            bool bound = false;
            for (const KeyPair& k : a.keys) bound = bound || (dir > 0 ? k.positive : k.negative) >= 0;
            for (const PadButtonPair& p : a.padButtons)
                bound = bound || (dir > 0 ? p.positive : p.negative) >= 0;
            if (!bound) continue;
            const std::string sign = dir > 0 ? "+" : "-";
            rows_.push_back(Row{a.name + sign, a.name + " " + sign, {}, a.name, dir});
        }
}

std::optional<size_t> InputRebinding::FindRow(std::string_view id) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return i;
    return std::nullopt;
}

std::vector<InputRef> InputRebinding::BoundIn(const InputBindings& b, const Row& row,
                                              BindColumn column) const {
    std::vector<InputRef> out;
    if (row.direction != 0) {
        const AxisBinding* a = b.FindAxis(row.axis);
        if (!a) return out;
        if (column == BindColumn::KeyboardMouse) {
            // A pair is seen from one side at a time: {W, -1} adds W to the "+" row and nothing to
            // the "-" row. AddOnce hides a key that occurs in several pairs.
            for (const KeyPair& k : a->keys)
                if (int c = row.direction > 0 ? k.positive : k.negative; c >= 0)
                    AddOnce(out, {InputRef::Kind::Key, c});
        } else {
            for (const PadButtonPair& p : a->padButtons)
                if (int c = row.direction > 0 ? p.positive : p.negative; c >= 0)
                    AddOnce(out, {InputRef::Kind::PadButton, c});
        }
        return out;
    }
    // The first action speaks for the whole row: its buttons were bound alike by the defaults, and
    // SetColumn gives all of them the same inputs.
    const ButtonBinding* button = b.FindButton(row.actions.front());
    if (!button) return out;
    if (column == BindColumn::KeyboardMouse) {
        for (int k : button->keys) AddOnce(out, {InputRef::Kind::Key, k});
        for (int m : button->mouse) AddOnce(out, {InputRef::Kind::MouseButton, m});
    } else {
        for (int p : button->padButtons) AddOnce(out, {InputRef::Kind::PadButton, p});
        // An InputRef has no room for the threshold, so SetColumn has to recover it from the
        // existing binding.
        for (const PadAxisButton& p : button->padAxes) AddOnce(out, {InputRef::Kind::PadAxis, p.axis});
    }
    return out;
}

std::vector<InputRef> InputRebinding::Bound(size_t row, BindColumn column) const {
    return row < rows_.size() ? BoundIn(current_, rows_[row], column) : std::vector<InputRef>{};
}

std::string InputRebinding::BoundText(size_t row, BindColumn column) const {
    std::string text;
    for (const InputRef& r : Bound(row, column)) text += (text.empty() ? "" : ", ") + r.DisplayName();
    return text.empty() ? "(none)" : text;
}

std::vector<size_t> InputRebinding::Conflicts(size_t row, const InputRef& input) const {
    std::vector<size_t> out;
    if (row >= rows_.size()) return out;
    const BindColumn column = input.column();
    // Sharing is judged by the defaults, not by the current bindings. If two rows have pad B by
    // default and still hold it, asking for either leaves the other out, while asking for a third
    // row returns both.
    const bool sharedByDefault = Contains(BoundIn(defaults_, rows_[row], column), input);
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (r == row || !Contains(Bound(r, column), input)) continue;
        if (sharedByDefault && Contains(BoundIn(defaults_, rows_[r], column), input)) continue;
        out.push_back(r);
    }
    return out;
}

// Replaces one column of a row and leaves the other column alone. Inputs of a kind the target has
// no list for are dropped without notice, so callers check Accepts first or pass what BoundIn
// returned. An axis's mouse and stick bindings are not touched.
void InputRebinding::SetColumn(const Row& row, BindColumn column, const std::vector<InputRef>& inputs) {
    if (row.direction != 0) {
        AxisBinding* a = nullptr;
        for (AxisBinding& candidate : current_.axes)
            if (candidate.name == row.axis) a = &candidate;
        if (!a) return;
        const bool up = row.direction > 0;
        if (column == BindColumn::KeyboardMouse) {
            // Each direction keeps how far its keys push (the forward keys walk at 0.9).
            float value = 1;
            // Must be read before the list is rebuilt. The first pair bound in this direction
            // decides, and the value then applies to each new key.
            for (const KeyPair& k : a->keys)
                if ((up ? k.positive : k.negative) >= 0) {
                    value = k.value;
                    break;
                }
            std::vector<KeyPair> keys;
            for (const KeyPair& k : a->keys)
                if (int other = up ? k.negative : k.positive; other >= 0)
                    keys.push_back(up ? KeyPair{-1, other, k.value} : KeyPair{other, -1, k.value});
            for (const InputRef& r : inputs)
                if (r.kind == InputRef::Kind::Key)
                    keys.push_back(up ? KeyPair{r.code, -1, value} : KeyPair{-1, r.code, value});
            a->keys = std::move(keys);
        } else {
            // Same split as for keys, without a push value.
            std::vector<PadButtonPair> pads;
            for (const PadButtonPair& p : a->padButtons)
                if (int other = up ? p.negative : p.positive; other >= 0)
                    pads.push_back(up ? PadButtonPair{-1, other} : PadButtonPair{other, -1});
            for (const InputRef& r : inputs)
                if (r.kind == InputRef::Kind::PadButton)
                    pads.push_back(up ? PadButtonPair{r.code, -1} : PadButtonPair{-1, r.code});
            a->padButtons = std::move(pads);
        }
        return;
    }
    // A merged row writes to each of its buttons, which keeps them identical. Their latch and
    // toggleOnRelease settings stay as they are.
    for (ButtonBinding& b : current_.buttons) {
        if (std::find(row.actions.begin(), row.actions.end(), b.name) == row.actions.end()) continue;
        if (column == BindColumn::KeyboardMouse) {
            // Keys and mouse buttons live in separate lists, so a mixed order is lost: mouse left
            // followed by E reads back as E, then mouse left.
            b.keys.clear();
            b.mouse.clear();
            for (const InputRef& r : inputs)
                if (r.kind == InputRef::Kind::Key)
                    b.keys.push_back(r.code);
                else if (r.kind == InputRef::Kind::MouseButton)
                    b.mouse.push_back(r.code);
        } else {
            // A trigger keeps the threshold the defaults gave it, or presses at half travel.
            std::vector<PadAxisButton> axes;
            // Built aside because the loop still reads thresholds from the old b.padAxes, which is
            // replaced only at the end.
            for (const InputRef& r : inputs)
                if (r.kind == InputRef::Kind::PadAxis) {
                    PadAxisButton p{r.code, 0.5f};
                    for (const PadAxisButton& old : b.padAxes)
                        if (old.axis == r.code) p.threshold = old.threshold;
                    axes.push_back(p);
                }
            b.padButtons.clear();
            for (const InputRef& r : inputs)
                if (r.kind == InputRef::Kind::PadButton) b.padButtons.push_back(r.code);
            b.padAxes = std::move(axes);
        }
    }
}

bool InputRebinding::Accepts(size_t row, const InputRef& input) const {
    // A negative code means unbound and is refused even by button rows, so it cannot get into a
    // binding.
    if (row >= rows_.size() || input.code < 0) return false;
    if (rows_[row].direction == 0) return true;
    return input.kind == InputRef::Kind::Key || input.kind == InputRef::Kind::PadButton;
}

// Other rows holding the input keep it. A caller that wants no conflict asks Conflicts first and
// uses Swap for the rows it returns.
bool InputRebinding::Assign(size_t row, const InputRef& input) {
    if (!Accepts(row, input)) return false;
    SetColumn(rows_[row], input.column(), {input});
    return true;
}

// All refusals come before the first write, so false means nothing has changed. Example: Reload
// has R, Use has E, and Reload takes E from Use; `given` is {R}, Use ends with {R} and Reload with
// {E}.
bool InputRebinding::Swap(size_t row, const InputRef& input, const std::vector<size_t>& others) {
    if (!Accepts(row, input)) return false;
    // `row` may not be among its own holders, since its column is overwritten at the end.
    for (size_t other : others)
        if (other >= rows_.size() || other == row) return false;
    const BindColumn column = input.column();
    // What `row` gives away, less what a third action holds too (the right mouse button aims and
    // zooms): handing that on would only make a new conflict.
    std::vector<InputRef> given;
    for (const InputRef& r : Bound(row, column)) {
        bool third = false;
        for (size_t t = 0; t < rows_.size() && !third; ++t)
            third = t != row && std::find(others.begin(), others.end(), t) == others.end() &&
                    Contains(Bound(t, column), r);
        if (!third) given.push_back(r);
    }
    for (size_t other : others) {
        // The holder loses only the contested input and keeps its others, with the given ones
        // added behind them.
        std::vector<InputRef> kept;
        for (const InputRef& r : Bound(other, column))
            if (!(r == input)) kept.push_back(r);
        // An axis direction refuses a mouse button, so one that `row` gives away is not passed to
        // it.
        for (const InputRef& r : given)
            if (!(r == input) && Accepts(other, r)) AddOnce(kept, r);
        // Left with nothing, the holder shares what `row` had with the third action after all: a
        // shared binding is better than none.
        if (kept.empty())
            for (const InputRef& r : Bound(row, column))
                if (!(r == input) && Accepts(other, r)) AddOnce(kept, r);
        // `kept` can still be empty here, if `row` had nothing else that this holder accepts; the
        // holder is then unbound in this column.
        SetColumn(rows_[other], column, kept);
    }
    // Written last because the loop above reads Bound(row, column) again for its fallback and
    // needs the old inputs there.
    SetColumn(rows_[row], column, {input});
    return true;
}

// Other rows are not consulted, so an input that has meanwhile gone to another row is then held by
// both.
void InputRebinding::Reset(size_t row) {
    if (row >= rows_.size()) return;
    for (BindColumn c : {BindColumn::KeyboardMouse, BindColumn::Gamepad})
        SetColumn(rows_[row], c, BoundIn(defaults_, rows_[row], c));
}

// The rows need no rebuilding, as they depend only on the defaults.
void InputRebinding::ResetAll() { current_ = defaults_; }

// Order counts: the default's two keys listed the other way round are a change. A row out of range
// counts as default.
bool InputRebinding::IsDefault(size_t row, BindColumn column) const {
    return row >= rows_.size() || Bound(row, column) == BoundIn(defaults_, rows_[row], column);
}

// An emptied column also gives "", which ApplyColumn reads as "bind nothing" and not as "use the
// default". IsDefault is what tells the two apart.
std::string InputRebinding::EncodeColumn(size_t row, BindColumn column) const {
    std::string text;
    for (const InputRef& r : Bound(row, column)) text += (text.empty() ? "" : ",") + r.Token();
    return text;
}

// The whole text is parsed before SetColumn runs, so one bad token leaves the column as it was,
// even after good ones.
bool InputRebinding::ApplyColumn(size_t row, BindColumn column, std::string_view text, std::string& why) {
    if (row >= rows_.size()) {
        why = "no such action";
        return false;
    }
    std::vector<InputRef> inputs;
    size_t start = 0;
    // For "pad:a,pad:b" the first token ends at 5 and the next starts at 6. A trailing comma is
    // accepted because start then equals the size, but an empty token between two commas is
    // refused.
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(start, end - start);
        const std::optional<InputRef> r = InputRef::FromToken(token);
        if (!r) {
            why = "'" + std::string(token) + "' names no input";
            return false;
        }
        // Two separate refusals: "pad:a" fails the column test in the keyboard column, while
        // "mouse:left" passes it and is then refused by Accepts on an axis direction.
        if (r->column() != column || !Accepts(row, *r)) {
            why = "'" + std::string(token) + "' cannot drive this action in this column";
            return false;
        }
        AddOnce(inputs, *r);
        start = end + 1;
    }
    SetColumn(rows_[row], column, inputs);
    return true;
}

}  // namespace platform
