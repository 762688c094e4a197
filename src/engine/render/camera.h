#pragma once
// A view into the scene: a perspective camera drawing the layers of its culling mask into its
// viewport rectangle, after the cameras of lower depth, clearing first as its flags say.
#include <vector>

#include "core/describe.h"

namespace nh {

// A part of the screen in fractions of its width and height, from the bottom-left corner.
struct ViewportRect {
    NH_RECORD(ViewportRect);

    float x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const ViewportRect&, const ViewportRect&) = default;
    static void Describe(RecordInfo<ViewportRect>& r) {
        r.NH_FIELD(x).NH_FIELD(y).NH_FIELD(width).NH_FIELD(height);
    }
};

// A viewport in whole pixels of the screen.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct CameraRay {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1}; // unit length
};

class Camera : public Behaviour {
    NH_COMPONENT(Camera);

public:
    NH_ENUM(ClearFlags, SolidColor, Depth, Nothing);

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    ViewportRect rect;
    float depth = 0; // lower depths draw first
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0, 0, 0, 1};
    int cullingMask = -1; // bit n draws layer n

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras on active objects in drawing order: by depth, then by the order enabled.
    static std::vector<Camera*> allCameras();

    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }
    // The viewport on a screen of the given size, or of Screen's size.
    PixelRect pixelRect(int screenWidth, int screenHeight) const;
    PixelRect pixelRect() const;
    float aspect() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }

    // From the camera through a point of the screen in pixels from the bottom-left corner.
    CameraRay screenPointToRay(Vec2 pixel) const;
    // From the camera through a point of its viewport, (0, 0) bottom-left to (1, 1) top-right.
    CameraRay viewportPointToRay(Vec2 point) const;
    // Pixels from the screen's bottom-left corner, and the distance in front of the camera as z.
    Vec3 worldToScreenPoint(const Vec3& world) const;

    static void Describe(ComponentInfo<Camera>& c) {
        c.NH_FIELD(fieldOfView)
            .NH_FIELD(nearClipPlane)
            .NH_FIELD(farClipPlane)
            .NH_FIELD(rect)
            .NH_FIELD(depth)
            .NH_FIELD(clearFlags)
            .NH_FIELD(backgroundColor)
            .NH_FIELD(cullingMask);
    }
};

} // namespace nh
