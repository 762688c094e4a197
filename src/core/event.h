#pragma once
// An ordered list of handlers raised together. Handlers added or removed while the event is
// being raised take effect from the next raise.
#include <functional>
#include <utility>
#include <vector>

namespace nh {

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = unsigned;

    Id add(Handler h) {
        handlers_.push_back({++next_, std::move(h)});
        return next_;
    }
    void remove(Id id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
    }
    void clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    void invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& [id, h] : snapshot) h(args...);
    }
    void operator()(Args... args) const { invoke(args...); }

private:
    std::vector<std::pair<Id, Handler>> handlers_;
    Id next_ = 0;
};

} // namespace nh
