/*
 * Declares the single call that registers the openable components.
 */
#pragma once

void registerOpenablesComponents();
