#pragma once
// Small components the three scenes share: the title and the cursor, the fade-in from black when
// a scene opens, and markers that are seen only while a scene is being made.
#include <string>

#include "core/describe.h"

// Shows the 3D title text of its child "TextTitle" in opaque white and leaves the cursor free.
class TitleLogic : public nh::Behaviour {
public:
    void Start() override;
};

// Clears the black quad "Fade" in front of the main camera in half a second when it is created.
class Fade : public nh::Behaviour {
public:
    static constexpr float SPEED = 2;
    void Awake() override;
};

// Turns off the renderer of its own object: a marker that is invisible in play.
class HideAtStart : public nh::Behaviour {
public:
    void Start() override;
};

// Hides its object when it wakes if the stored settings hold `key`: a panel that asks once,
// such as the privacy consent.
class HideOnceStored : public nh::Behaviour {
    NH_COMPONENT(HideOnceStored);

public:
    std::string key;
    void Awake() override;

    static void Describe(nh::ComponentInfo<HideOnceStored>& c) { c.NH_FIELD(key); }
};

// The sound manager's button sound, for controls that have no operation of the menu's own
// (opening and closing a panel directly).
class ButtonSound : public nh::Behaviour {
    NH_COMPONENT(ButtonSound);

public:
    void Play();
    static void Describe(nh::ComponentInfo<ButtonSound>& c) { c.NH_MESSAGE(Play); }
};

// Rain seen through a window: every child falls at `speed` units a second and starts again at
// `top` (local y) once below `bottom`.
class FallingRain : public nh::Behaviour {
    NH_COMPONENT(FallingRain);

public:
    float speed = 9;
    float top = 3;
    float bottom = -1;
    void Update() override;

    static void Describe(nh::ComponentInfo<FallingRain>& c) {
        c.NH_FIELD(speed).NH_FIELD(top).NH_FIELD(bottom);
    }
};
