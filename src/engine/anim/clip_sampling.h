#pragma once
// Putting a clip's pose at one moment onto the transforms below an animated object, and sending
// the clip's events that playback passed.
#include "engine/anim/animation_clip.h"

namespace nh {

class GameObject;
class Transform;

// Curves whose path names no transform below `root` are skipped.
void applyClip(const AnimationClip& clip, float clipTime, Transform& root);

// Sends, as named messages to `target`, the events whose times playback went through from
// `from` up to `to` (playback times, unwrapped: a looping clip passes its events once a cycle).
// Forward playback only; an event exactly at `from` counts, one exactly at `to` waits for the
// next step, except at the end of a clip that does not loop.
void sendClipEvents(const AnimationClip& clip, double from, double to, bool loops, GameObject& target);

} // namespace nh
