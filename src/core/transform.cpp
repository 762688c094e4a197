/*
 * Holds position, rotation and scale relative to a parent and works out world values by walking up
 * parent_ on each call, without a cache. Setters in world space convert into the parent's space
 * and end in the local setters, which raise the version of the whole subtree. Changing the parent
 * takes the object out of one list and puts it into another, the parent's children or the
 * runtime's roots, and then tells the runtime if the object became active or inactive.
 */
#include "core/transform.h"

#include <algorithm>

#include "core/game_object.h"
#include "core/runtime.h"

namespace nh {

const Lifetime& Transform::lifetime() const {
    return owner_->lifetime();
}
const std::string& Transform::name() const {
    return owner_->name;
}

// A child's world pose depends on its ancestors, so the whole subtree is marked, at a cost that
// grows with its size. Setting an unchanged value counts as a move too.
void Transform::markMoved() {
    ++version_;
    for (auto* c : children_) c->markMoved();
}

unsigned Transform::version() const {
    return version_;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markMoved();
}
void Transform::setLocalRotation(const Quat& q) {
    // Products of rotations drift from unit length through rounding; normalizing here keeps
    // repeated rotate() calls from adding that up.
    localRotation_ = glm::normalize(q);
    markMoved();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markMoved();
}
Vec3 Transform::localEulerAngles() const {
    return math::eulerAngles(localRotation_);
}
void Transform::setLocalEulerAngles(const Vec3& e) {
    setLocalRotation(math::euler(e));
}

Mat4 Transform::localToWorld() const {
    // Read from right to left: scale, then rotate, then move. transformPoint() follows the same
    // order and must stay in step with it.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}
Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}
void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}
Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
Vec3 Transform::eulerAngles() const {
    return math::eulerAngles(rotation());
}
void Transform::setEulerAngles(const Vec3& e) {
    setRotation(math::euler(e));
}
Vec3 Transform::lossyScale() const {
    // Multiplied axis by axis without regard to rotation, so it is approximate under a rotated
    // parent of uneven scale.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}
void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    Vec3 v = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->transformPoint(v) : v;
}
// Undoes transformPoint() from the outermost parent inwards. At position 1 with scale 2 and no
// rotation or parent, 5 becomes (5 - 1) / 2 = 2. An axis scaled to 0 gives 0 instead of dividing
// by it.
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(p) : p;
    Vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
    return {localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0,
            localScale_.z != 0 ? v.z / localScale_.z : 0};
}
// Applies rotation alone, so the length is kept; transformVector() applies scale as well, and
// neither adds the position.
Vec3 Transform::transformDirection(const Vec3& d) const {
    return rotation() * d;
}
Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}
Vec3 Transform::transformVector(const Vec3& v) const {
    Vec3 r = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->transformVector(r) : r;
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::rotate(const Vec3& e, Space space) {
    Quat q = math::euler(e);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}
void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = math::angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}
void Transform::translate(const Vec3& d, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(d) : d));
}
void Transform::lookAt(const Vec3& p, const Vec3& up) {
    setRotation(math::lookRotation(p - position(), up));
}

// Half of a move: afterwards the object is in neither a parent's list nor the runtime's roots
// until attach() runs.
void Transform::detach() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parent_ = nullptr;
    } else if (auto* rt = owner_->runtime_) {
        rt->rootRemoved(owner_);
    }
}

// An index past the end appends. It has no effect for a root, and cycles are not checked here but
// in setParent().
void Transform::attach(Transform* parent, size_t index) {
    parent_ = parent;
    if (parent) {
        auto& sib = parent->children_;
        sib.insert(sib.begin() + std::min(index, sib.size()), this);
    } else if (auto* rt = owner_->runtime_) {
        rt->rootAdded(owner_);
    }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isChildOf(this))) return; // would make a cycle
    // The active state and world pose are taken before detach(), since they are wanted as they
    // were under the old parent.
    bool wasActive = owner_->activeInHierarchy();
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    detach();
    attach(parent, parent ? parent->children_.size() : size_t(-1));
    if (worldPositionStays) {
        // The fields are written directly so that the subtree is marked once, below. Without
        // worldPositionStays the local values stay and the object shifts with its new parent.
        localPosition_ = parent ? parent->inverseTransformPoint(wp) : wp;
        localRotation_ = glm::normalize(parent ? glm::inverse(parent->rotation()) * wr : wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        // A world scale of 6 under a parent of scale 2 becomes 3; where the parent's scale is 0,
        // the world scale is kept as it is.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    markMoved();
    // Comes last, so that the runtime is told once the new parent and pose are in place.
    if (auto* rt = owner_->runtime_) {
        bool nowActive = owner_->activeInHierarchy();
        if (wasActive && !nowActive)
            rt->onDeactivated(owner_);
        else if (!wasActive && nowActive)
            rt->onActivated(owner_);
    }
}

void Transform::setAsLastSibling() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        sib.push_back(this);
    } else if (auto* rt = owner_->runtime_) {
        rt->rootRemoved(owner_);
        rt->rootAdded(owner_);
    }
}

// A root that the runtime does not list, or one without a runtime, gives 0, the same as the first
// place.
int Transform::siblingIndex() const {
    const std::vector<Transform*>* sib = parent_ ? &parent_->children_ : nullptr;
    if (sib) {
        auto it = std::find(sib->begin(), sib->end(), this);
        return int(it - sib->begin());
    }
    if (auto* rt = owner_->runtime_) {
        auto& roots = rt->roots();
        auto it = std::find(roots.begin(), roots.end(), owner_);
        return it == roots.end() ? 0 : int(it - roots.begin());
    }
    return 0;
}

// Follows one name per level through direct children, skipping destroyed ones. The first match is
// final: with two children named A, "A/B" looks for B under the first alone. An empty part, as
// after the slash in "A/", looks for a child with an empty name.
Transform* Transform::find(const std::string& path) const {
    const Transform* t = this;
    size_t start = 0;
    while (t && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto* c : t->children_)
            if (!c->owner_->destroyed() && c->owner_->name == part) {
                next = c;
                break;
            }
        t = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

const Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

std::string Transform::path() const {
    std::string p;
    // Goes from this object up to the root, putting each name in front, which gives a form like
    // /Root/Arm/Hand.
    for (const Transform* t = this; t; t = t->parent_) p = "/" + t->owner_->name + p;
    return p;
}

} // namespace nh
