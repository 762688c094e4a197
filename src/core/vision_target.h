#pragma once
// A marker the watching enemies can see. Every live marker is in one list, in creation order;
// only marked objects can be seen, and only while `visible`.
#include <vector>

#include "core/describe.h"

namespace nh {

class VisionTarget : public Behaviour {
    NH_COMPONENT(VisionTarget);

public:
    bool visible = true;

    VisionTarget();
    ~VisionTarget() override;
    static const std::vector<VisionTarget*>& GetAll();

    // Listed from Awake, so markers on object templates (never awoken) are never seen.
    void Awake() override;
    void OnDestroy() override;

    template <class C> static void Describe(C& c) { c.NH_FIELD(visible); }
};

} // namespace nh
