/*
 * Fills the table by asking the loader for each listed name in turn and stops at the first it
 * cannot find, so after a false return the table is only partly filled and must not be used.
 */
#include "engine/render/gl_api.h"

namespace nh::gl {

bool Api::load(Loader loader, bool isEs, std::string* error) {
    es = isEs;
#define NH_GL_LOAD(type, name, symbol)                                                                       \
    name = reinterpret_cast<type>(loader(symbol));                                                           \
    if (!name) {                                                                                             \
        if (error) *error = std::string("the GL context has no ") + symbol;                                  \
        return false;                                                                                        \
    }
    NH_GL_FUNCTIONS(NH_GL_LOAD)
#undef NH_GL_LOAD
    return true;
}

} // namespace nh::gl
