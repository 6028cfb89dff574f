#pragma once
// Where mixed sound goes. A device backend pulls frames from the mixer on its own thread; a backend
// without a device (headless runs, tests) has the engine advance the mixer by the frame's real time
// instead. AudioEngine owns one and picks it by AudioBackendKind.
#include <functional>
#include <string>

namespace platform {

enum class AudioBackendKind {
    Null,  // no device: voices advance with the frame clock
    Sdl,   // the system's audio device through SDL2_mixer
    Auto,  // the device when one opens, else Null
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // True when a device thread calls `render`; false when the engine must advance the mixer itself.
    virtual bool pullsFrames() const = 0;
    // Starts output. `render` fills interleaved stereo float frames. False with `error` on failure.
    virtual bool Start(int sampleRate, std::function<void(float*, int)> render, std::string& error) = 0;
    virtual void Stop() = 0;
};

}  // namespace platform
