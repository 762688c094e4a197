#pragma once
// What the headless runner's script does to the interface: click a button or flip a toggle,
// pick a dropdown option, move a slider, set the joystick. Each refuses a hidden, disabled or
// non-interactable control and says why in `error`.
#include <string>

namespace nh {
class FixedJoystick;
class GameObject;
class Runtime;
} // namespace nh

namespace nh::ui {

bool click(GameObject* obj, std::string& error);
bool select(GameObject* obj, int index, std::string& error);
bool slide(GameObject* obj, float value, std::string& error);
// The first active joystick of the scene, for the script's joystick command; null for none.
FixedJoystick* findJoystick(const Runtime& rt);

} // namespace nh::ui
