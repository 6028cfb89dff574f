#pragma once
// Where frames come from: the window (events, real frame time, presenting) or nothing at all
// (headless: a fixed frame time, as fast as the CPU allows).
namespace platform {

class World;

class Backend {
public:
    virtual ~Backend() = default;
    // Handles pending platform events; false once the user asked to quit (window closed).
    virtual bool PumpEvents() = 0;
    // Real seconds since the previous frame.
    virtual float FrameSeconds() = 0;
    // After the world's frame and render: show it.
    virtual void Present() {}
    virtual bool HasWindow() const { return false; }
};

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(float frameTime) : frameTime_(frameTime) {}
    bool PumpEvents() override { return true; }
    float FrameSeconds() override { return frameTime_; }

private:
    float frameTime_;
};

}  // namespace platform
