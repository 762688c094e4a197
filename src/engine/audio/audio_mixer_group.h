#pragma once
// An output group that sources send their sound through: one volume and one mute switch for
// every source that names it (all effects, or all music).
#include <algorithm>

#include "core/asset.h"

namespace nh {

class AudioMixerGroup : public Asset {
public:
    static constexpr const char* AssetKind = "AudioMixerGroup";
    const char* kind() const override { return AssetKind; }

    float volume = 1; // linear, 0..1
    bool mute = false;

    float gain() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
};

} // namespace nh
