/*
 * Puts the kinds of message argument into words; the case numbers follow the order of MessageArg's
 * alternatives and must change with it.
 */
#include "core/value.h"

namespace nh {

const char* argKindName(const MessageArg& a) {
    return argKindName(a.index());
}

const char* argKindName(size_t index) {
    switch (index) {
    case 0:
        return "no";
    case 1:
        return "a bool";
    case 2:
        return "an int";
    case 3:
        return "a float";
    case 4:
        return "a string";
    }
    return "?";
}

} // namespace nh
