#pragma once
// A field value in a form every registered field can be read into and written from: scene
// loading, object-template copies and state dumps all go through it.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/math.h"
#include "core/ref.h"

namespace nh {

class GameObject;
class Component;
class Asset;
struct Value;

using ValueArray = std::vector<Value>;
using ValueRecord = std::vector<std::pair<std::string, Value>>;

struct Value {
    using Storage =
        std::variant<std::monostate, bool, int64_t, double, std::string, Vec2, Vec3, Color, Quat,
                     Ref<GameObject>, Ref<Component>, std::shared_ptr<Asset>, ValueArray, ValueRecord>;
    Storage v;

    Value() = default;
    template <class T, class = std::enable_if_t<std::is_constructible_v<Storage, T&&>>>
    Value(T&& x) : v(std::forward<T>(x)) {}

    template <class T> bool is() const { return std::holds_alternative<T>(v); }
    template <class T> const T& as() const { return std::get<T>(v); }
    template <class T> T& as() { return std::get<T>(v); }
};

// The argument of a named message, a routine started by name, or a UI event handler.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;
const char* argKindName(const MessageArg& a);
const char* argKindName(size_t index);

} // namespace nh
