#pragma once
// The backend without a device, for headless runs, bots and tests: nothing is heard, and the engine
// advances every voice by the frame's real time so play state and positions stay true.
#include "platform/audio/AudioBackend.h"

namespace platform {

class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    bool pullsFrames() const override { return false; }
    bool Start(int sampleRate, std::function<void(float*, int)> render, std::string& error) override;
    void Stop() override {}
};

}  // namespace platform
