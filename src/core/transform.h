#pragma once
// Placement of a scene object: local pose relative to its parent, world pose derived on demand,
// and the hierarchy's ordered children.
#include <string>
#include <vector>

#include "core/math.h"

namespace nh {

class GameObject;
class Lifetime;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    const Lifetime& lifetime() const;
    const std::string& name() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& e);

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& e);
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;
    Vec3 inverseTransformDirection(const Vec3& d) const;
    Vec3 transformVector(const Vec3& v) const;

    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void translate(const Vec3& d, Space space = Space::Self);
    void lookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    // Keeps the world pose unless told otherwise; a null parent makes the object a root.
    void setParent(Transform* parent, bool worldPositionStays = true);
    void setAsLastSibling();
    int siblingIndex() const;
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* find(const std::string& nameOrPath) const;
    bool isChildOf(const Transform* ancestor) const;
    Transform* root();
    const Transform* root() const;
    // "/A/B/C" from the scene root.
    std::string path() const;

    // Bumped on every change of this transform or an ancestor's, so physics can tell what moved.
    unsigned version() const;

private:
    friend class GameObject;
    friend class Runtime;
    void markMoved();
    void attach(Transform* parent, size_t index);
    void detach();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    unsigned version_ = 0;
};

} // namespace nh
