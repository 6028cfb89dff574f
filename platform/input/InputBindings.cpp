/*
 * Turns the JSON text of the input bindings into axis and button structs whose key, pad and mouse
 * names are already SDL codes. Load reads the file and passes its text to Parse, which passes the
 * parsed document to FromJson; there a JsonReader is taken through the Describe methods, which
 * state each field's JSON key, limits and name table. All stages append to the caller's one error
 * list, and FromJson succeeds when that list has not grown. The name tables are function-local
 * statics, built on first use. The Find methods search the finished lists and lean on the
 * uniqueness check that ends FromJson.
 */
#include "platform/input/InputBindings.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"

namespace platform {

namespace {

using nlohmann::json;

// Two lambdas convert in opposite directions. KeyFromName's -1 becomes nullopt here, so an unknown
// name cannot be stored as the "unbound" code.
const NameLookup& KeyNames() {
    static const NameLookup names{
        "an SDL key name such as \"W\", \"Space\" or \"Left Shift\"",
        [](std::string_view name) -> std::optional<int> {
            const int code = InputBindings::KeyFromName(name);
            return code < 0 ? std::nullopt : std::optional<int>(code);
        },
        [](int code) { return std::string(SDL_GetScancodeName(static_cast<SDL_Scancode>(code))); }};
    return names;
}

const NameLookup& PadButtonNames() {
    static const NameLookup names{
        "a gamepad button (a, b, x, y, back, start, leftstick, rightstick, leftshoulder, rightshoulder, "
        "dpup, dpdown, dpleft, dpright)",
        [](std::string_view name) -> std::optional<int> {
            // The copy gives SDL the null-terminated string it needs, which a string_view does not
            // promise.
            const SDL_GameControllerButton b =
                SDL_GameControllerGetButtonFromString(std::string(name).c_str());
            return b == SDL_CONTROLLER_BUTTON_INVALID ? std::nullopt : std::optional<int>(b);
        },
        [](int b) {
            // SDL returns null for a code that is no button, and building a std::string from null
            // is undefined, so the name becomes empty.
            const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
            return std::string(n ? n : "");
        }};
    return names;
}

const NameLookup& PadAxisNames() {
    static const NameLookup names{
        "a gamepad axis (leftx, lefty, rightx, righty, lefttrigger, righttrigger)",
        [](std::string_view name) -> std::optional<int> {
            // SDL treats triggers as axes, so "lefttrigger" resolves here and is unknown to
            // PadButtonNames.
            const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(std::string(name).c_str());
            return a == SDL_CONTROLLER_AXIS_INVALID ? std::nullopt : std::optional<int>(a);
        },
        [](int a) {
            const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
            return std::string(n ? n : "");
        }};
    return names;
}

const NameLookup& MouseButtonNames() {
    static const NameLookup names = NameLookup::Table({{"left", SDL_BUTTON_LEFT},
                                                       {"middle", SDL_BUTTON_MIDDLE},
                                                       {"right", SDL_BUTTON_RIGHT},
                                                       {"x1", SDL_BUTTON_X1},
                                                       {"x2", SDL_BUTTON_X2}});
    return names;
}

const NameLookup& MouseAxisNames() {
    static const NameLookup names = NameLookup::Table({{"x", static_cast<int>(MouseAxis::X)},
                                                       {"y", static_cast<int>(MouseAxis::Y)},
                                                       {"wheel", static_cast<int>(MouseAxis::Wheel)}});
    return names;
}

// aboveMin makes the lower bound exclusive: 0 is refused, while 0.01 passes.
constexpr FieldLimits kPositive{.min = 0, .aboveMin = true};

bool Reading(Fields& f) { return f.mode() == Fields::Mode::Read; }

// A pair binds at least one direction; a pair naming neither would do nothing.
void Directions(Fields& f) {
    // Presence is asked of the JSON rather than of the ints, and only while reading. {"positive":
    // "W"} passes and leaves negative at -1.
    if (Reading(f) && f.Peek("positive") == JsonShape::Absent && f.Peek("negative") == JsonShape::Absent)
        f.Problem(nullptr, "\"positive\" or \"negative\"");
}

// Names are unique in their list, so a lookup cannot silently pick the first of two.
template <class T>
void Unique(const std::vector<T>& list, const char* key, const std::string& file, DataErrors& errors) {
    // Only the later copies are reported, each at its own index: a third button repeating the
    // first one's name gives "/buttons/2/name". Empty names are skipped, so two of them do not
    // count as duplicates.
    std::set<std::string> seen;
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].name.empty() && !seen.insert(list[i].name).second)
            errors.push_back({DataPaths::Relative(file),
                              std::string("/") + key + "/" + std::to_string(i) + "/name",
                              "'" + list[i].name + "' is defined twice"});
}

}  // namespace

void KeyPair::Describe(Fields& f) {
    f.Named("positive", positive, KeyNames());
    f.Named("negative", negative, KeyNames());
    f.Field("value", value, {.min = 0.01f, .max = 1.0f});
    Directions(f);
}

void PadButtonPair::Describe(Fields& f) {
    f.Named("positive", positive, PadButtonNames());
    f.Named("negative", negative, PadButtonNames());
    Directions(f);
}

void MouseAxisBinding::Describe(Fields& f) {
    // The member starts as MouseAxis::X, so without this check an entry that forgets its axis
    // would quietly bind x.
    if (Reading(f) && f.Peek("axis") == JsonShape::Absent)
        f.Problem(nullptr, "\"axis\": \"x\", \"y\" or \"wheel\"");
    f.Named("axis", axis, MouseAxisNames());
    f.Field("sensitivity", sensitivity, kPositive);
    f.Field("invert", invert);
}

void PadAxisBinding::Describe(Fields& f) {
    // The default axis 0 is a real SDL axis, the left stick's x, so a missing name has to be
    // caught here.
    if (Reading(f) && f.Peek("axis") == JsonShape::Absent) f.Problem(nullptr, "\"axis\"");
    f.Named("axis", axis, PadAxisNames());
    // The limit stays short of 1 because the travel beyond the dead zone is stretched to 0..1; at
    // 0.95 there is still 0.05 to stretch, at 1 there would be none.
    f.Field("deadZone", deadZone, {.min = 0, .max = 0.95});
    f.Field("sensitivity", sensitivity, kPositive);
    f.Field("invert", invert);
    f.Field("perSecond", perSecond);
}

void PadAxisButton::Describe(Fields& f) {
    if (Reading(f) && f.Peek("axis") == JsonShape::Absent) f.Problem(nullptr, "\"axis\"");
    f.Named("axis", axis, PadAxisNames());
    // Zero is excluded because a trigger at rest would already reach it.
    f.Field("threshold", threshold, {.min = 0, .max = 1, .aboveMin = true});
}

void AxisBinding::Describe(Fields& f) {
    f.Field("name", name, {.min = 1, .required = true});
    f.Field("gravity", gravity, {.min = 0});
    f.Field("sensitivity", sensitivity, kPositive);
    f.Field("dead", dead, {.min = 0, .max = 1});
    f.Field("snap", snap);
    // The JSON keys differ from the members and from a button's: on an axis "gamepadButtons" fills
    // padButtons and "gamepad" fills padAxes, while on a button "gamepad" means padButtons and
    // "gamepadAxes" means padAxes.
    f.Field("keys", keys);
    f.Field("gamepadButtons", padButtons);
    f.Field("mouse", mouse);
    f.Field("gamepad", padAxes);
}

void ButtonBinding::Describe(Fields& f) {
    f.Field("name", name, {.min = 1, .required = true});
    f.Named("keys", keys, KeyNames());
    f.Named("mouse", mouse, MouseButtonNames());
    f.Named("gamepad", padButtons, PadButtonNames());
    f.Field("gamepadAxes", padAxes);
    f.Field("latch", latch, {.min = 0, .max = 5, .doc = "seconds a device press stays held at most"});
    f.Field("toggleOnRelease", toggleOnRelease, {.doc = "letting go of a device reads as a press too"});
}

void InputBindings::Describe(Fields& f) {
    f.Field("axes", axes);
    f.Field("buttons", buttons);
}

// SDL's own unknown scancode is 0. Mapping it to -1 lets callers use one test, code >= 0, for both
// "known" and "bound".
int InputBindings::KeyFromName(std::string_view name) {
    const std::string n(name);
    const SDL_Scancode code = SDL_GetScancodeFromName(n.c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(code);
}

bool InputBindings::FromJson(const nlohmann::json& root, const std::string& file, InputBindings& out,
                             DataErrors& errors) {
    // The list may already hold problems from earlier files, so success is judged by growth: three
    // errors before and three after is a success.
    const size_t before = errors.size();
    // Starting from an empty object keeps axes and buttons of an earlier load from mixing with the
    // new ones.
    out = InputBindings{};
    JsonReader reader(root, file, "", errors, nullptr);
    out.Describe(reader);
    reader.Finish();
    // Runs after the reader has filled the lists, since a duplicate only shows once they are
    // complete.
    Unique(out.axes, "axes", file, errors);
    Unique(out.buttons, "buttons", file, errors);
    return errors.size() == before;
}

bool InputBindings::Parse(std::string_view text, const std::string& file, InputBindings& out,
                          DataErrors& errors) {
    json root;
    // On a syntax error FromJson is not reached, so `out` still holds whatever it held before the
    // call.
    if (!ParseJson(text, file, root, errors)) return false;
    return FromJson(root, file, out, errors);
}

bool InputBindings::Load(const std::string& path, InputBindings& out, DataErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The JSON pointer is empty because the problem concerns the file as a whole.
        errors.push_back(DataError{path, "", "cannot open the input bindings file"});
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out, errors);
}

// The pointer leads into `axes`, so changing that vector or assigning the bindings can leave it
// dangling. Null means no axis has exactly this name, case included.
const AxisBinding* InputBindings::FindAxis(std::string_view name) const {
    for (const AxisBinding& a : axes)
        if (a.name == name) return &a;
    return nullptr;
}

// Same lifetime and null rule as FindAxis, for `buttons`.
const ButtonBinding* InputBindings::FindButton(std::string_view name) const {
    for (const ButtonBinding& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace platform
