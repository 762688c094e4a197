/*
 * Appends the name and argument of each operation to one list as text, so that a test can compare
 * the order of the calls and the converted values together, and publishes those operations by name
 * for lookup.
 */
#pragma once
// A component with public operations for scene-bound handlers to call, recording each call.
#include <string>
#include <vector>

#include "core/describe.h"

namespace nh::test {

class Receiver : public Behaviour {
    NH_COMPONENT(Receiver);

public:
    std::vector<std::string> calls;

    void Press() { calls.push_back("Press"); }
    void ChangeFloor(int floor) { calls.push_back("ChangeFloor " + std::to_string(floor)); }
    void ToggleDoor(bool open) { calls.push_back(std::string("ToggleDoor ") + (open ? "true" : "false")); }
    // std::to_string prints six decimals, so 0.25 is recorded as "SetLevel 0.250000".
    void SetLevel(float v) { calls.push_back("SetLevel " + std::to_string(v)); }
    void enter(std::string c) { calls.push_back("enter " + c); }

    static void Describe(ComponentInfo<Receiver>& c) {
        c.NH_MESSAGE(Press)
            .NH_MESSAGE(ChangeFloor)
            .NH_MESSAGE(ToggleDoor)
            .NH_MESSAGE(SetLevel)
            .NH_MESSAGE(enter);
    }
    static void registerOnce() { registerComponent<Receiver>("Receiver"); }
};

} // namespace nh::test
