#pragma once
// What the basement's hunter and the clown are made of: their screams, the clown's laugh, the
// laser alarm's siren, heavy steps, their skin and clothes and their animation clips. Register
// after the render and animation assets.

namespace nh::content {

void registerThreatContent();

} // namespace nh::content
