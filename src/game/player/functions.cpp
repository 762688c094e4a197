/*
 * Static helpers that need no instance. The sound and fade helpers find their target through the
 * main camera on first need, keep it in a static reference for later calls, and return quietly
 * when camera or target is missing. Clamping and turning keep no state.
 */
#include "game/player/functions.h"

#include <cmath>

#include "core/game_object.h"
#include "core/random.h"
#include "core/time.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

using namespace nh;

void Functions::PlaySound(std::shared_ptr<AudioClip> sound, AudioSource* source, float volume, float adjust) {
    if (audioOff) return;
    if (!source || source->destroyed()) {
        if (!myAudio) {
            Camera* cam = Camera::main();
            if (!cam) return;
            AudioSource* found = cam->getComponent<AudioSource>();
            if (!found) return;
            myAudio = Ref<AudioSource>(found);
        }
        source = myAudio.get();
    }
    // An `adjust` of 0.1 gives a pitch between 0.9 and 1.1, set on the source before the clip
    // starts.
    source->pitch = Random::range(1 - adjust, 1 + adjust);
    source->PlayOneShot(std::move(sound), volume);
}

float Functions::ClampAngle(float angle, float min, float max) {
    // At most one turn is removed: 370 becomes 10, but 730 only 370, which the clamp then handles.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

void Functions::SmoothLookAt(Transform& t, Vec3 position, float speed, bool clampY) {
    Quat goal = math::lookRotation(position - t.position(), Vec3(0, 1, 0));
    Quat current = t.rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap below
    // keeps acos from returning NaN when rounding lifts the dot above 1.
    float d = std::fabs(glm::dot(glm::normalize(current), glm::normalize(goal)));
    if (d > 1) d = 1;
    if (d > 0.999999f) {
        t.setRotation(goal);
    } else {
        // The angle left, in degrees: at speed 90, a 0.02 s frame and 45 degrees to go, slerp
        // covers 1.8 / 45 = 0.04 of the way.
        float theta = 2 * std::acos(d) * math::Rad2Deg;
        if (theta == 0)
            t.setRotation(goal);
        else
            t.setRotation(glm::slerp(current, goal, std::min(1.0f, speed * Time::deltaTime() / theta)));
    }
    if (clampY) t.setEulerAngles(Vec3(0, t.eulerAngles().y, 0));
}

Routine Functions::FadeIn(float fadeSpeed) {
    if (!fadeQuad) {
        Camera* cam = Camera::main();
        if (!cam) co_return;
        Transform* quad = cam->transform().find("Fade");
        if (!quad) co_return;
        fadeQuad = Ref<Transform>(quad);
        if (auto* r = quad->gameObject()->getComponent<Renderer>())
            r->material()->setColor("_Color", Color{0, 0, 0, 1});
    }
    Renderer* renderer = fadeQuad->gameObject()->getComponent<Renderer>();
    if (!renderer) co_return;
    // Black is set only when the quad is first found, so a later call starts from its present
    // alpha and ends at once if that is 0.
    float a = renderer->material()->getColor("_Color").a;
    while (a > 0) {
        a = math::clamp01(a - fadeSpeed * Time::deltaTime());
        if (!fadeQuad) co_return;
        renderer->material()->setColor("_Color", Color{0, 0, 0, a});
        co_await nextFrame();
    }
}
