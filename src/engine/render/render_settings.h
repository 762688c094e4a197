#pragma once
// The scene's lighting: the ambient light every surface gets (the lightning flash turns it
// white for a moment) and a linear fog. The most recently enabled RenderSettings of the scene
// rules; without one the defaults below apply.
#include "core/describe.h"

namespace nh {

struct SceneLighting {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    // How far the ambient light stands above the scene's own, 0 to 1: a lightning flash. The
    // sky and the fog brighten with it.
    float flash = 0;
};

class RenderSettings : public Behaviour {
    NH_COMPONENT(RenderSettings);

public:
    Color ambientLight = SceneLighting{}.ambientLight;
    bool fog = false;
    Color fogColor = SceneLighting{}.fogColor;
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    ~RenderSettings() override;
    void OnEnable() override;
    void OnDisable() override;

    // The lighting of the current scene.
    static SceneLighting current();
    static Color ambient() { return current().ambientLight; }
    // Changes the ruling RenderSettings, or the defaults when the scene has none. The ambient
    // light from before the first change is the scene's own: brighter than it is a flash.
    static void setAmbient(const Color& c);
    // Back to the built-in defaults (a new scene without settings starts from them).
    static void resetDefaults();

private:
    Color sceneAmbient{0, 0, 0, 1}; // as the scene had it before the first change
    bool changed = false;

public:
    static void Describe(ComponentInfo<RenderSettings>& c) {
        c.NH_FIELD(ambientLight)
            .NH_FIELD(fog)
            .NH_FIELD(fogColor)
            .NH_FIELD(fogStartDistance)
            .NH_FIELD(fogEndDistance)
            .NH_STATE(sceneAmbient)
            .NH_STATE(changed);
    }
};

} // namespace nh
