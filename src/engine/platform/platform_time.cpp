/*
 * Yields the local time of day as seconds since midnight, from a replaceable clock or, while none
 * is set, the system's.
 */
#include <ctime>

#include "engine/platform/platform.h"

namespace nh {

namespace {

Platform::Clock& clock() {
    static Platform::Clock c;
    return c;
}

} // namespace

void Platform::setClock(Clock c) {
    clock() = std::move(c);
}

double Platform::localTimeOfDay() {
    using namespace std::chrono;
    system_clock::time_point now = clock() ? clock()() : system_clock::now();
    std::time_t whole = system_clock::to_time_t(now);
    double fraction = duration<double>(now - system_clock::from_time_t(whole)).count();
    // to_time_t may round instead of truncating.
    if (fraction < 0) {
        // A time of 10.7 rounded to 11 gives -0.3, which becomes second 10 plus 0.7.
        whole -= 1;
        fraction += 1;
    }
    std::tm local{};
    localtime_r(&whole, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

} // namespace nh
