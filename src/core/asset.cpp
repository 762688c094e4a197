/*
 * Keeps the assets in one process-wide map keyed by kind and name, so two kinds may use the same
 * name, and adding an existing pair replaces the entry.
 */
#include "core/asset.h"

namespace nh {

AssetRegistry& AssetRegistry::instance() {
    static AssetRegistry r;
    return r;
}
void AssetRegistry::add(std::shared_ptr<Asset> a) {
    // Built before the pointer is moved from below, since it reads through it.
    auto key = std::make_pair(std::string(a->kind()), a->name);
    assets_[key] = std::move(a);
}
std::shared_ptr<Asset> AssetRegistry::find(const std::string& kind, const std::string& name) const {
    auto it = assets_.find({kind, name});
    return it == assets_.end() ? nullptr : it->second;
}
std::vector<std::string> AssetRegistry::names(const std::string& kind) const {
    std::vector<std::string> out;
    for (auto& [k, a] : assets_)
        if (k.first == kind) out.push_back(k.second);
    return out;
}
void AssetRegistry::clear() {
    assets_.clear();
}

} // namespace nh
