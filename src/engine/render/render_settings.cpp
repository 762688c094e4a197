#include "engine/render/render_settings.h"

#include "engine/render/render_scene.h"

namespace nh {

namespace {
SceneLighting& defaults() {
    static SceneLighting d;
    return d;
}
RenderSettings* ruling() {
    auto& all = RenderScene::settings().items();
    return all.empty() ? nullptr : all.back();
}
} // namespace

RenderSettings::~RenderSettings() {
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
    if (!s) return defaults();
    return SceneLighting{s->ambientLight, s->fog, s->fogColor, s->fogStartDistance, s->fogEndDistance};
}

void RenderSettings::setAmbient(const Color& c) {
    if (RenderSettings* s = ruling())
        s->ambientLight = c;
    else
        defaults().ambientLight = c;
}

void RenderSettings::resetDefaults() {
    defaults() = SceneLighting{};
}

} // namespace nh
