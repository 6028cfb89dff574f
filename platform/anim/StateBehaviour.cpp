/*
 * Keeps one program-wide map from type name to factory, which Register fills and Create reads. The
 * event handlers do nothing by default, so a subclass overrides just the ones it needs.
 */
#include "platform/anim/StateBehaviour.h"

namespace platform {
namespace {

// A function-local static is built on first call, so registration also works during static
// initialisation.
std::map<std::string, StateBehaviour::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateBehaviour::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void StateBehaviour::OnStateEnter(Controller&, const AnimStateInfo&, int) {}
void StateBehaviour::OnStateUpdate(Controller&, const AnimStateInfo&, int) {}
void StateBehaviour::OnStateExit(Controller&, const AnimStateInfo&, int) {}

void StateBehaviour::Register(std::string type, Factory factory) {
    Factories()[std::move(type)] = std::move(factory);
}

std::unique_ptr<StateBehaviour> StateBehaviour::Create(std::string_view type, const BehaviourArgs& args) {
    auto it = Factories().find(type);
    // An empty factory counts as missing, since calling an empty std::function throws.
    if (it == Factories().end() || !it->second) {
        return nullptr;
    }
    return it->second(args);
}

}  // namespace platform
