/*
 * Keeps enabled cameras in RenderScene's list and does the arithmetic between world, viewport and
 * screen pixels. Enabling adds a camera to that list, from which main() and allCameras() choose.
 * The pixel rectangle gives the aspect ratio, which shapes both the projection and the rays, so
 * all of them follow Screen's current size.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core/screen.h"
#include "engine/render/render_scene.h"

namespace nh {

// The list holds plain pointers, so a camera must not outlive its entry, even if OnDisable did not
// run.
Camera::~Camera() {
    RenderScene::cameras().remove(this);
}
void Camera::OnEnable() {
    RenderScene::cameras().add(this);
}
void Camera::OnDisable() {
    RenderScene::cameras().remove(this);
}

Camera* Camera::main() {
    for (Camera* c : RenderScene::cameras().items())
        if (c->gameObject()->compareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : RenderScene::cameras().items())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // A stable sort keeps cameras of equal depth in list order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

PixelRect Camera::pixelRect(int screenWidth, int screenHeight) const {
    // Clamp to the screen first, as a rectangle hanging off the edge only shows its inside.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // An x of -0.25 with width 0.5 leaves 0 to 0.25, which is 200 pixels of an 800 pixel screen.
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f),
                y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    PixelRect p;
    p.x = int(std::lround(x0 * float(screenWidth)));
    p.y = int(std::lround(y0 * float(screenHeight)));
    // Subtracting rounded edges makes neighbours meet exactly: two halves of 101 pixels become 51
    // and 50, without gap or overlap.
    p.width = std::max(0, int(std::lround(x1 * float(screenWidth))) - p.x);
    p.height = std::max(0, int(std::lround(y1 * float(screenHeight))) - p.y);
    return p;
}

PixelRect Camera::pixelRect() const {
    return pixelRect(Screen::width(), Screen::height());
}

float Camera::aspect() const {
    PixelRect p = pixelRect();
    return p.height > 0 ? float(p.width) / float(p.height) : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    Mat4 inverseRotation = glm::mat4_cast(glm::conjugate(t.rotation()));
    // glm::translate multiplies on the right, so a point is first moved by -position and then
    // unrotated. The transform's scale plays no part.
    return glm::translate(inverseRotation, -t.position());
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    const float nearZ = std::max(nearClipPlane, 1e-4f);
    // Far stays beyond near, as equal planes would divide by zero.
    const float farZ = std::max(farClipPlane, nearZ * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)),
                                 aspectRatio > 0 ? aspectRatio : 1.0f, nearZ, farZ);
}

CameraRay Camera::viewportPointToRay(Vec2 point) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec3 local((point.x * 2 - 1) * tanHalf * aspect(), (point.y * 2 - 1) * tanHalf, 1);
    const Transform& t = transform();
    CameraRay ray;
    // Rays start on the near plane, as anything closer is not drawn either.
    const Vec3 dir = glm::normalize(t.rotation() * local);
    // local has z = 1, so scaling it by the near distance lands on the near plane at any angle;
    // the unit direction would fall short towards the edges.
    ray.origin = t.position() + t.rotation() * (local * nearClipPlane);
    ray.direction = dir;
    return ray;
}

CameraRay Camera::screenPointToRay(Vec2 pixel) const {
    PixelRect p = pixelRect();
    // An empty viewport would divide by zero, so the centre ray stands in.
    if (p.width <= 0 || p.height <= 0) return viewportPointToRay(Vec2(0.5f));
    return viewportPointToRay(
        Vec2((pixel.x - float(p.x)) / float(p.width), (pixel.y - float(p.y)) / float(p.height)));
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    PixelRect p = pixelRect();
    // Here w equals the depth in front of the camera; near zero there is no usable projection.
    if (std::abs(clip.w) < 1e-6f) return Vec3(0, 0, view.z);
    // Behind the camera w is negative and mirrors x and y, so callers must check that z is
    // positive.
    const Vec2 ndc = Vec2(clip) / clip.w;
    return Vec3(float(p.x) + (ndc.x * 0.5f + 0.5f) * float(p.width),
                float(p.y) + (ndc.y * 0.5f + 0.5f) * float(p.height), view.z);
}

} // namespace nh
