/*
 * Passes game code's questions about time, and its changes to the time scale and fixed step, to
 * the current Runtime, which holds the clocks; nothing is cached here.
 */
#include "core/time.h"

#include "core/runtime.h"

namespace nh {

float Time::deltaTime() {
    return Runtime::current().deltaTime();
}
float Time::time() {
    // Narrowed to float: from 16384 seconds on, neighbouring values are about 0.002 apart, so
    // long-running sums should use timeAsDouble().
    return float(Runtime::current().time());
}
double Time::timeAsDouble() {
    return Runtime::current().time();
}
float Time::timeScale() {
    return Runtime::current().timeScale();
}
void Time::setTimeScale(float s) {
    Runtime::current().setTimeScale(s);
}
float Time::unscaledDeltaTime() {
    return Runtime::current().unscaledDeltaTime();
}
float Time::unscaledTime() {
    return float(Runtime::current().unscaledTime());
}
float Time::fixedDeltaTime() {
    return Runtime::current().fixedDeltaTime();
}
void Time::setFixedDeltaTime(float s) {
    Runtime::current().setFixedDeltaTime(s);
}
float Time::maximumDeltaTime() {
    return Runtime::current().maximumDeltaTime();
}
unsigned long long Time::frameCount() {
    return Runtime::current().frameCount();
}
bool Time::inFixedStep() {
    return Runtime::current().inFixedStep();
}

} // namespace nh
