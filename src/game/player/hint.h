#pragma once
// A drop spot for a carried item, or a hint object shown with it; `showOnDrop` appears once an
// item has been put down here.
#include "core/describe.h"

class Hint : public nh::Behaviour {
    NH_COMPONENT(Hint);

public:
    nh::Ref<nh::GameObject> showOnDrop;

    void Start() override;

private:
    void Toggle(bool show);

public:
    static void Describe(nh::ComponentInfo<Hint>& c) { c.NH_FIELD(showOnDrop).NH_MESSAGE(Toggle); }
};
