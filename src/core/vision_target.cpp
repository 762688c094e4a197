/*
 * Keeps the shared list of markers, which Awake joins and OnDestroy or the destructor leaves.
 */
#include "core/vision_target.h"

#include <algorithm>

namespace nh {

namespace {
std::vector<VisionTarget*>& all() {
    static std::vector<VisionTarget*> list;
    return list;
}

// Can run twice for one marker; the second pass finds nothing to erase.
void unlist(VisionTarget* t) {
    auto& l = all();
    l.erase(std::remove(l.begin(), l.end(), t), l.end());
}
} // namespace

VisionTarget::VisionTarget() = default;
VisionTarget::~VisionTarget() {
    unlist(this);
}
void VisionTarget::Awake() {
    all().push_back(this);
}
void VisionTarget::OnDestroy() {
    unlist(this);
}
const std::vector<VisionTarget*>& VisionTarget::GetAll() {
    return all();
}

} // namespace nh
