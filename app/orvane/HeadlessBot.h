#pragma once
// Stands in for a player in headless runs until the commando can fight: it ends the mission's
// opening (as the intro card's start button does), walks to the target marker when the mission
// waits for it, and takes out one live enemy every `interval` seconds. It reports when the mission
// has ended and the result screen is up, so `--until-end` knows when to stop.
#include <string>

#include "platform/core/Component.h"

class HeadlessBot : public platform::Component {
public:
    void Update() override;

    bool Finished() const { return finished_; }
    bool Succeeded() const { return succeeded_; }
    float interval = 0.6f;    // seconds between take-downs, > 0
    float markerWalk = 1.5f;  // seconds it takes to "reach" an active marker

private:
    float sinceKill_ = 0;
    float onMarker_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool succeeded_ = false;
};
