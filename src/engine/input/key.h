#pragma once
// The desktop keys the game listens to, independent of any windowing library's key codes.

namespace nh {

enum class Key { W, A, S, D, Up, Down, Left, Right, E, Space, Escape, Count };

} // namespace nh
