#pragma once
// Images generated at start-up instead of read from files: surface textures for the house
// (noise, wood, tiles, wallpaper) and the interface's sprites (crosshair, tick, icons, blood).
// The same inputs always give the same pixels.
#include <memory>
#include <string>

#include "core/texture.h"

namespace nh::textures {

std::shared_ptr<Texture> solid(const Color& c, int size = 4);
// Grey grain, every pixel its own random level (film grain, dust).
std::shared_ptr<Texture> noise(int size = 128, unsigned seed = 1);
std::shared_ptr<Texture> wood(int size = 256);
std::shared_ptr<Texture> tiles(int size = 256, int tilesPerSide = 4);
std::shared_ptr<Texture> wallpaper(int size = 256);

// Sprite images: white or coloured shapes on a transparent ground, edges smoothed.
std::shared_ptr<Texture> crosshair(int size = 64);
std::shared_ptr<Texture> crosshairGameOver(int size = 64);
std::shared_ptr<Texture> tick(int size = 64);
std::shared_ptr<Texture> cross(int size = 64);
std::shared_ptr<Texture> circle(int size = 128);
std::shared_ptr<Texture> ring(int size = 128);
// A soft ring on the water with a fainter one inside it, clear elsewhere: a raindrop's ripple.
std::shared_ptr<Texture> rippleRing(int size = 128);
// A thin vertical streak fading at both ends: a falling raindrop on a camera-facing particle.
std::shared_ptr<Texture> rainStreak(int size = 64);
// White, opaque in the middle and fading smoothly to nothing at the rim: a particle.
std::shared_ptr<Texture> softDot(int size = 64);
std::shared_ptr<Texture> roundedButton(int width = 128, int height = 64);
std::shared_ptr<Texture> bloodOverlay(int size = 256);
// Brown splats thrown over the screen's edges; each variant lands differently.
std::shared_ptr<Texture> splatOverlay(int variant, int size = 256);
std::shared_ptr<Texture>
icon(const std::string& which,
     int size = 64); // "JerryCan", "Key", "Fuse", "Hand", "Toilet", "Pause", "Exclamation"

} // namespace nh::textures
