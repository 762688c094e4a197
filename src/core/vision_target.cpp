#include "core/vision_target.h"

#include <algorithm>

namespace nh {

namespace {
std::vector<VisionTarget*>& all() {
    static std::vector<VisionTarget*> list;
    return list;
}
} // namespace

VisionTarget::VisionTarget() { all().push_back(this); }
VisionTarget::~VisionTarget() {
    auto& l = all();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}
const std::vector<VisionTarget*>& VisionTarget::GetAll() { return all(); }

} // namespace nh
