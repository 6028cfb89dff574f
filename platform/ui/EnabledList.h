#pragma once
// The enabled components of one UI kind (canvases, selectables, toggles, scroll views, world texts,
// touch regions), kept by the components themselves from OnEnable / OnDisable so the UI system and
// the widgets find them without walking the scene. One list per kind for the whole process, in the
// order the components were enabled; Of() picks one world's.
//
//   void ScrollRect::OnEnable() { EnabledList<ScrollRect>::Add(this); }
//   for (ScrollRect* s : EnabledList<ScrollRect>::Of(world())) ...
#include <algorithm>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class World;

template <class T>
class EnabledList {
public:
    static void Add(T* component) {
        auto& list = All();
        if (std::find(list.begin(), list.end(), component) == list.end()) list.push_back(component);
    }
    static void Remove(T* component) { std::erase(All(), component); }

    // The components of `world` that are not being destroyed; a copy, so callers may enable and
    // disable components while they walk it.
    static std::vector<T*> Of(const World& world) {
        std::vector<T*> out;
        for (T* c : All())
            if (&c->world() == &world && !c->IsDestroying()) out.push_back(c);
        return out;
    }

    // Every world's, in the order they were enabled.
    static std::vector<T*>& All() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace platform
