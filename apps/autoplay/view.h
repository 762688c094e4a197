#pragma once
// What the bot reads of the running game to decide: where the player is and looks, what the
// centre of the screen points at, the flags and objects of the scene. Reading only: the bot
// never changes the game through this.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/ref.h"
#include "core/value.h"

class PlayerControl;

namespace nh {
class GameObject;
class Runtime;
class Component;
} // namespace nh

namespace nh::autoplay {

// Objects by the path they had when first seen: taking or carrying a thing moves it under the
// player, and the bot still knows it by its place in the house.
using ObjectCache = std::map<std::string, Ref<GameObject>>;

class View {
public:
    View(Runtime& rt, ObjectCache& cache) : rt_(rt), cache_(cache) {}

    Runtime& runtime() const { return rt_; }
    int scene() const;
    double time() const; // unscaled seconds since the run began
    float frameTime() const;

    GameObject* object(const std::string& path) const;
    bool active(const std::string& path) const;
    // A component's field or run-time state by its registered name, as dumps show it.
    static std::optional<Value> read(const Component& c, const std::string& field);
    std::optional<Value> read(const std::string& path, const std::string& type,
                              const std::string& field) const;

    // ---- the player (null or defaults outside the game scene)
    PlayerControl* player() const;
    Vec3 feet() const;
    Vec3 eye() const;
    // Degrees: yaw about +y from +z toward +x; pitch positive up.
    float yaw() const;
    float pitch() const;
    float sensitivity() const;  // degrees per pixel and second of drag, over two
    bool controlsShown() const; // the on-screen controls: the player may act
    bool dead() const;
    bool carrying(const std::string& path) const;
    bool carryingAnything() const;
    bool hasItem(const std::string& path) const;
    // What the player's aim ray from the screen centre hit last frame, within the reach of a press.
    GameObject* aimed() const;
    bool interactionShown() const;
    std::string interactionButtonPath() const;
    std::string joystickPath() const;
    // The large message line, when it shows.
    std::string message() const;
    // Seconds left of the toilet urge; none when no countdown runs.
    std::optional<float> urgeLeft() const;

    // ---- things that kill
    struct Threat {
        Vec3 position;
        bool hunting; // chasing or about to
        std::string what;
    };
    std::vector<Threat> threats() const;

private:
    Runtime& rt_;
    ObjectCache& cache_;
};

// Whether `o` is `ancestor` or below it.
bool isWithin(const GameObject* o, const GameObject* ancestor);
// Horizontal heading of a direction, in the yaw convention of View.
float headingOf(const Vec3& direction);
// The shortest signed turn from one angle to another, -180..180.
float angleDelta(float from, float to);

} // namespace nh::autoplay
