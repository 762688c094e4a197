/*
 * Asks SDL for the app's preferences folder, falling back to the current directory when SDL gives
 * none.
 */
#include <SDL.h>

#include "engine/platform/platform.h"

namespace nh {

std::string Platform::preferencesDir(const std::string& organisation, const std::string& app) {
    char* pref = SDL_GetPrefPath(organisation.c_str(), app.c_str());
    std::string dir = pref ? pref : "./";
    SDL_free(pref);
    return dir;
}

} // namespace nh
