#pragma once
// Registers the interface's components under the names scene files use.

namespace nh {
void registerUiComponents();
}
