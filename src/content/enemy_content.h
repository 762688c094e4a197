#pragma once
// What the watching girls are made of besides their components: her step sounds, the suspense
// cues, her skin, hair and dress, the cone's light, the exclamation mark, her animation clips
// and the camera's reaction to her blow. Register after the render and animation assets.

namespace nh::content {

void registerEnemyContent();

} // namespace nh::content
