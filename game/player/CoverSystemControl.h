#pragma once
// Placeholder until the cover system is built: the flags of the cover state that the input,
// animation driver and camera code read and write (in cover, full height, edge flags).
#include "platform/core/Component.h"

class CoverSystemControl : public platform::Component {
public:
    void Describe(platform::Fields& f) override;

    bool Cover = false;         // the character is in cover
    bool CoverFull = false;     // the cover is full height
    bool CloseCall = false;     // the wall point was within reach when cover began
    bool CoverOutLeft = false;  // edge flags read by InputControl
    bool CoverOutRight = false;
};
