#pragma once
// Game time as the runtime advances it. Inside a fixed step, deltaTime() is the fixed step and
// time() the fixed clock, so physics code reads the same names.

namespace nh {

class Time {
public:
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static float timeScale();
    static void setTimeScale(float scale);
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static float maximumDeltaTime();
    static unsigned long long frameCount();
    static bool inFixedStep();
};

} // namespace nh
