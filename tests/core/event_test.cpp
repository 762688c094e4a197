// Events: handlers in the order added, and changes made while an event is being raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event.h"

namespace nh {
namespace {

using Calls = std::vector<std::string>;

TEST(Event, HandlersRunInTheOrderAdded) {
    Event<int, const std::string&> e;
    Calls calls;
    auto heard = [&](const char* who) {
        // who is copied because the handler outlives the call that made it. calls is shared by
        // reference so that all the handlers write to one list.
        return [&calls, who](int n, const std::string& s) {
            calls.push_back(std::string(who).append(std::to_string(n)).append(s));
        };
    };
    e.add(heard("a"));
    auto b = e.add(heard("b"));
    e.add(heard("c"));
    e(1, "x");
    e.remove(b);
    e.remove(b);      // twice is harmless
    e.remove(12345u); // so is an id never given
    e.invoke(2, "y");
    // Calling the event and using invoke do the same. Removing b leaves a and c in their old
    // order, and the two useless removals touch neither.
    EXPECT_EQ(calls, (Calls{"a1x", "b1x", "c1x", "a2y", "c2y"}));
    EXPECT_EQ(e.size(), 2u);
    e.clear();
    EXPECT_TRUE(e.empty());
    e(3, "z");
    EXPECT_EQ(calls.size(), 5u);
}

TEST(Event, ChangesDuringARaiseTakeEffectFromTheNext) {
    struct Case {
        const char* name;
        // first is what runs in the raise during which the change is made, second what runs in the
        // one after.
        Calls first, second;
    };
    for (const auto& c : std::vector<Case>{
             {"a removes b", {"a", "b", "c"}, {"a", "c"}},
             {"a removes itself", {"a", "b", "c"}, {"b", "c"}},
             {"a adds d", {"a", "b", "c"}, {"a", "b", "c", "d"}},
             {"c removes a", {"a", "b", "c"}, {"b", "c"}},
             {"a clears", {"a", "b", "c"}, {}},
         }) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        Event<> e;
        Calls calls;
        // Declared ahead of the handlers, which capture them by reference: a handler is built
        // before add returns the id it may later have to remove.
        Event<>::Id a = 0, b = 0;
        bool acted = false;
        // Keeps the change to the first raise, so the second one only shows its result.
        auto once = [&](auto f) {
            if (!acted) f();
            acted = true;
        };
        a = e.add([&] {
            calls.push_back("a");
            if (name == "a removes b") once([&] { e.remove(b); });
            if (name == "a removes itself") once([&] { e.remove(a); });
            if (name == "a adds d") once([&] { e.add([&] { calls.push_back("d"); }); });
            if (name == "a clears") once([&] { e.clear(); });
        });
        b = e.add([&] { calls.push_back("b"); });
        e.add([&] {
            calls.push_back("c");
            if (name == "c removes a") once([&] { e.remove(a); });
        });
        e();
        // In "a removes b", b still runs this time although it was removed before its turn, and is
        // missing only from the next raise.
        EXPECT_EQ(calls, c.first);
        calls.clear();
        e();
        EXPECT_EQ(calls, c.second);
    }
}

} // namespace
} // namespace nh
