#pragma once
// Static game state that outlives scenes, listed by name so the runner's dump can show it.
#include <functional>
#include <string>
#include <vector>

#include "core/value.h"

namespace nh {

class Statics {
public:
    struct Entry {
        std::string name;
        std::function<Value()> get;
    };
    static void add(std::string name, std::function<Value()> get);
    static void addInt(std::string name, const int* v);
    static void addBool(std::string name, const bool* v);
    static void addFloat(std::string name, const float* v);
    static const std::vector<Entry>& all();
};

} // namespace nh
