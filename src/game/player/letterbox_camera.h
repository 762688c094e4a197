#pragma once
// Letterboxes the camera on its own object to the game's design aspect ratio when it starts, with
// a "BackgroundCamera" behind it drawing the black bars.
#include "core/describe.h"

class FixAspectRatio : public nh::Behaviour {
public:
    void Start() override;
    static void Describe(nh::ComponentInfo<FixAspectRatio>&) {}
};
