#pragma once
// Sound out of the system's device through SDL2_mixer. The mixer library opens the device and runs
// the audio thread; our AudioMixer produces the whole stream through its music hook, since pitch
// and per-source state are ours. Opens the SDL audio subsystem itself when the program has not.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class SdlAudioBackend final : public AudioBackend {
public:
    explicit SdlAudioBackend(int bufferFrames = 1024) : bufferFrames_(bufferFrames) {}
    ~SdlAudioBackend() override;
    const char* name() const override { return "sdl"; }
    bool pullsFrames() const override { return true; }
    bool Start(int sampleRate, std::function<void(float*, int)> render, std::string& error) override;
    void Stop() override;

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    int bufferFrames_;  // device buffer, frames (latency = bufferFrames / rate)
    std::function<void(float*, int)> render_;
    std::vector<float> scratch_;
    bool open_ = false;
    bool ownsSubsystem_ = false;
};

}  // namespace platform
