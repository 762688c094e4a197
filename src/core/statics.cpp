/*
 * Keeps one list of named getters for the whole program. Values are read when a getter is called,
 * so a dump shows the state of that moment. The pointer versions keep just the address, so the
 * variable must outlive its entry.
 */
#include "core/statics.h"

#include <algorithm>

#include "core/menu_statics.h"

namespace nh {

namespace {
// Built on first use, so add() also works during static initialisation.
std::vector<Statics::Entry>& entries() {
    static std::vector<Statics::Entry> e = [] {
        std::vector<Statics::Entry> v;
        v.push_back({"mainUi.lives", [] { return Value(int64_t(MenuStatics::lives)); }});
        v.push_back({"mainUi.difficultyIndex", [] { return Value(int64_t(MenuStatics::difficultyIndex)); }});
        return v;
    }();
    return e;
}
} // namespace

void Statics::add(std::string name, std::function<Value()> get) {
    auto& e = entries();
    for (auto& x : e)
        if (x.name == name) {
            // Replaced in place: names stay unique and the order holds.
            x.get = std::move(get);
            return;
        }
    e.push_back({std::move(name), std::move(get)});
}
void Statics::addInt(std::string name, const int* v) {
    add(std::move(name), [v] { return Value(int64_t(*v)); });
}
void Statics::addBool(std::string name, const bool* v) {
    add(std::move(name), [v] { return Value(*v); });
}
void Statics::addFloat(std::string name, const float* v) {
    add(std::move(name), [v] { return Value(double(*v)); });
}
const std::vector<Statics::Entry>& Statics::all() {
    return entries();
}

} // namespace nh
