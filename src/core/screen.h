#pragma once
// The size of the screen the game sees, in pixels: the window's drawable size, or the runner's
// --screen in headless runs.

namespace nh {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void setSize(int w, int h) {
        if (w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
    }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

} // namespace nh
