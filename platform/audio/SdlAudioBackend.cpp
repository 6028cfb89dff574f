/*
 * Opens the audio device and turns rendered float frames into the 16-bit stereo it asks for. Start
 * closes any earlier session, brings up the audio subsystem if needed, opens the device and
 * installs the hook last; Stop undoes this in reverse. The callback runs on the audio thread, so
 * the render function and scratch buffer are set before the hook exists and not replaced until it
 * is removed.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform {

SdlAudioBackend::~SdlAudioBackend() { Stop(); }

bool SdlAudioBackend::Start(int sampleRate, std::function<void(float*, int)> render, std::string& error) {
    Stop();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL audio: ") + SDL_GetError();
            return false;
        }
        // Remembered so that Stop shuts down only a subsystem this object started, not one the
        // program was already using.
        ownsSubsystem_ = true;
    }
    // No allowed changes: SDL converts to the device, so the hook always sees 16-bit stereo.
    if (Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, 2, bufferFrames_, nullptr, 0) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    render_ = std::move(render);
    // Four device buffers of stereo floats: the default 1024 frames give 8192 floats, enough for
    // 4096 frames per piece.
    scratch_.assign(static_cast<size_t>(std::max(bufferFrames_, 256)) * 2 * 4, 0.0f);
    open_ = true;
    Mix_HookMusic(&SdlAudioBackend::Callback, this);
    return true;
}

void SdlAudioBackend::Stop() {
    if (open_) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        open_ = false;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    // One frame is two 16-bit samples, so four bytes.
    int frames = bytes / 4;
    while (frames > 0) {
        // The device asks for its buffer size; a larger request is served in pieces so the audio
        // thread never allocates.
        const int n = std::min(frames, static_cast<int>(b->scratch_.size() / 2));
        b->render_(b->scratch_.data(), n);
        for (int i = 0; i < 2 * n; ++i) {
            const float v = std::clamp(b->scratch_[static_cast<size_t>(i)], -1.0f, 1.0f);
            // Scaling by 32767 keeps +1.0 within int16_t; 32768 would not fit.
            out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace platform
