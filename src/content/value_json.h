#pragma once
// Field values between scene-file JSON and the runtime's Value, checked against the field's type.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/type_info.h"
#include "core/value.h"

namespace nh::content {

using json = nlohmann::json;

// Finds what a reference in the data names: an object path, or an object template by name.
struct RefResolver {
    std::function<GameObject*(const std::string& path)> object;
    std::function<GameObject*(const std::string& templateName, std::string& error)> templateRoot;
};

// Converts `j` to a value of type `t`; on failure returns false with a message in `error`.
bool valueFromJson(const json& j, const FieldType& t, const RefResolver& refs, Value& out,
                   std::string& error);

// For dumps: references as paths, assets by name, numbers rounded so dumps compare as text.
json valueToJson(const Value& v);
double roundForDump(double x);
json vecToJson(const Vec3& v);

} // namespace nh::content
