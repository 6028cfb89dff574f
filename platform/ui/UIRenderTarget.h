#pragma once
// Where UISystem hands the finished draw list each rendered frame: the adapter onto the renderer's
// 2D batch in a window, nothing in headless runs, a recorder in tests.
namespace platform {

class UIDrawList;

class UIRenderTarget {
public:
    virtual ~UIRenderTarget() = default;
    virtual void Submit(const UIDrawList& list) = 0;
};

}  // namespace platform
