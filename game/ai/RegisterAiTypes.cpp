#include "game/ai/RegisterAiTypes.h"

#include "game/ai/AIAnimStates.h"
#include "game/ai/AIGUI.h"
#include "game/ai/AISight.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/ai/TDKAI_Manager.h"
#include "platform/core/TypeRegistry.h"

void RegisterAiTypes(platform::TypeRegistry& r) {
    r.Component<TDKAI_Brain>("TDKAI_Brain");
    r.Component<AISight>("AISight");
    r.Component<AIAnimStates>("AIAnimStates");
    r.Component<AIGUI>("AIGUI");
    r.Component<TDKAI_Manager>("TDKAI_Manager");
}
