/*
 * Compares each model's active state with the chosen class and switches only those that differ;
 * unset models are skipped.
 */
#include "game/player/ClassSetup.h"

#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"

void ClassSetup::Update() {
    platform::GameObject* models[] = {Medic.get(), Recon.get(), Eng.get(), Heavy.get(), Assault.get()};
    // The array order defines the class numbers, and a Class outside 0..4 hides every model.
    for (int i = 0; i < 5; ++i)
        if (models[i] && models[i]->activeSelf() != (i == Class)) models[i]->SetActive(i == Class);
}

void ClassSetup::Describe(platform::Fields& f) {
    f.Field("Class", Class, {.min = 0, .max = 4, .doc = "0 Medic, 1 Recon, 2 Eng, 3 Heavy, 4 Assault"});
    f.Field("Medic", Medic);
    f.Field("Recon", Recon);
    f.Field("Eng", Eng);
    f.Field("Heavy", Heavy);
    f.Field("Assault", Assault);
}
