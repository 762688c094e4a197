/*
 * Gets the canvas's scale from its scaler; a disabled scaler counts as none.
 */
#include "engine/ui/canvas.h"

#include "engine/ui/canvas_scaler.h"

namespace nh {

float Canvas::scaleFactor(Vec2 screenSize) const {
    auto* scaler = getComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->factorFor(screenSize);
}

} // namespace nh
