#pragma once
// A visual and audible effect that plays where its object is when the object appears: named
// particle bursts, a sound, and a shake of the main camera that fades with distance (a blast). It
// may play again every `repeat` seconds while active (the flames of a burning car) and may remove its
// object after `life` seconds. The explosion, fire and wreck templates are made of these.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

class EffectEmitter : public platform::Component {
public:
    struct Burst {
        std::string name;              // a particle preset ("Explosion", "Smoke", "Fire", "Sparks"...)
        float scale = 1;               // count multiplier, >= 0
        glm::vec3 offset{0};           // metres from the object, in its frame
        glm::vec3 direction{0, 1, 0};  // the burst's axis, in the object's frame
        void Describe(platform::Fields& f);
    };

    // Plays the effect now (bursts, sound, shake); what appearing and each repeat do.
    void Play();
    int plays() const { return plays_; }

    void OnEnable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    std::vector<Burst> bursts;
    std::string sound;      // sound name played at the object; "" for none
    float volume = 1;       // 0..1
    float repeat = 0;       // seconds between plays while active; 0: once
    float life = 0;         // seconds until the object is removed; 0: it stays
    float shake = 0;        // metres the main camera shakes at the centre; 0: none
    float shakeRange = 25;  // metres at which the shake has faded to nothing, > 0

private:
    bool pending_ = false;  // appeared; plays in its first frame, once placed
    float sinceLast_ = 0;
    bool removing_ = false;
    int plays_ = 0;
};
