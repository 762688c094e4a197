#pragma once

// Registers the household props and atmosphere components.
void registerPropsComponents();
