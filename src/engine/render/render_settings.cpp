/*
 * Works out the lighting in force from the last enabled settings object, or from one shared set of
 * defaults. Objects join and leave the scene's list as they are enabled and disabled; current()
 * reads the winner and setAmbient() writes to it.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

#include "engine/render/render_scene.h"

namespace nh {

namespace {
SceneLighting& defaults() {
    static SceneLighting d;
    return d;
}
float luminance(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
float flashOver(const Color& now, const Color& own) {
    // From a grey of 0.2 to white the flash is 1.0 - 0.2 = 0.8; darkening clamps to 0.
    return std::clamp(luminance(now) - luminance(own), 0.0f, 1.0f);
}
RenderSettings* ruling() {
    auto& all = RenderScene::settings().items();
    return all.empty() ? nullptr : all.back();
}
} // namespace

RenderSettings::~RenderSettings() {
    // Removing an object that OnDisable() already took out does nothing.
    RenderScene::settings().remove(this);
}
void RenderSettings::OnEnable() {
    RenderScene::settings().add(this);
}
void RenderSettings::OnDisable() {
    RenderScene::settings().remove(this);
}

SceneLighting RenderSettings::current() {
    RenderSettings* s = ruling();
    if (!s) return defaults(); // no night sky of its own to light up
    const float flash = s->changed ? flashOver(s->ambientLight, s->sceneAmbient) : 0.0f;
    return SceneLighting{s->ambientLight, s->fog, s->fogColor, s->fogStartDistance, s->fogEndDistance, flash};
}

void RenderSettings::setAmbient(const Color& c) {
    if (RenderSettings* s = ruling()) {
        if (!s->changed) s->sceneAmbient = s->ambientLight;
        s->changed = true;
        s->ambientLight = c;
    } else
        defaults().ambientLight = c;
}

void RenderSettings::resetDefaults() {
    defaults() = SceneLighting{};
}

} // namespace nh
