// Walking into an ajar hinged door pushes it open; other doors, other states, standing still or a
// door out of reach are left alone.
#include "game/openables/openables_fixture.h"

namespace nh::test {
namespace {

TEST(PlayerDoorPush, WalkingIntoAnAjarHingedDoorPushesIt) {
    struct Case {
        const char* name;
        Interact::Type type;
        Interact::State state;
        Vec2 stick;
        float doorX;
        int pushes;
    };
    using T = Interact::Type;
    using S = Interact::State;
    const Case cases[] = {
        {"sideways into ajar", T::Vertical, S::Ajar, {1, 0}, 2, 1},
        {"sideways, just over the dead band", T::Vertical, S::Ajar, {0.16f, 0}, 2, 1},
        {"sideways, within the dead band", T::Vertical, S::Ajar, {0.15f, 0}, 2, 0},
        {"walking away", T::Vertical, S::Ajar, {-1, 0}, 2, 0},
        {"out of reach", T::Vertical, S::Ajar, {1, 0}, 3.4f, 0},
        {"closed", T::Vertical, S::Closed, {1, 0}, 2, 0},
        {"open", T::Vertical, S::Open, {1, 0}, 2, 0},
        {"ajar lid", T::Horizontal, S::Ajar, {1, 0}, 2, 0},
        {"ajar inverse", T::VerticalInverse, S::Ajar, {1, 0}, 2, 0},
        {"standing", T::Vertical, S::Ajar, {0, 0}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenablesWorld w;
        // Its leaf faces the player along +x, reaching down to the feet the ray starts from.
        Door d = w.door("Door", c.type, {c.doorX + 0.05f, 0.5f, 0}, 90);
        auto* pushes = d.door->addComponent<ToggleRecorder>();
        d.interact->state = c.state;
        w.run(0.5); // past the opening fade
        w.joystick->setAxes(c.stick.x, c.stick.y);
        w.frames(4);
        w.joystick->setAxes(0, 0);
        EXPECT_EQ(pushes->toggles, c.pushes);
        if (c.pushes) {
            EXPECT_EQ(d.interact->state, Interact::State::Open);
        }
    }
}

} // namespace
} // namespace nh::test
