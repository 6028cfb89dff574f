#pragma once
// A handler attached to a controller state by name: it hears the state being entered, updated each
// controller update while it plays (current or transition target), and exited. Game code derives from
// it and registers a factory by type name so controller assets can list behaviours per state; code can
// also attach one to a state directly with Controller::AddBehaviour.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Controller;
struct AnimStateInfo;

// Arguments of a behaviour as written in the asset (every value as text).
using BehaviourArgs = std::map<std::string, std::string, std::less<>>;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Controller& controller, const AnimStateInfo& state, int layer);
    virtual void OnStateUpdate(Controller& controller, const AnimStateInfo& state, int layer);
    virtual void OnStateExit(Controller& controller, const AnimStateInfo& state, int layer);

    using Factory = std::function<std::unique_ptr<StateBehaviour>(const BehaviourArgs&)>;
    // Registers (or replaces) the factory for a behaviour type name.
    static void Register(std::string type, Factory factory);
    // Null when no factory has that name.
    static std::unique_ptr<StateBehaviour> Create(std::string_view type, const BehaviourArgs& args);
};

}  // namespace platform
