#pragma once
// Named content shared by scenes: meshes, materials, clips, sprites, textures, fonts. Each asset
// class names its kind in `static constexpr const char* AssetKind`, the word scene files use.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nh {

class Asset {
public:
    virtual ~Asset() = default;
    virtual const char* kind() const = 0;
    std::string name;
};

class AssetRegistry {
public:
    static AssetRegistry& instance();
    void add(std::shared_ptr<Asset> asset);
    std::shared_ptr<Asset> find(const std::string& kind, const std::string& name) const;
    template <class A> std::shared_ptr<A> find(const std::string& name) const {
        return std::static_pointer_cast<A>(find(A::AssetKind, name));
    }
    std::vector<std::string> names(const std::string& kind) const;
    void clear();

private:
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> assets_;
};

} // namespace nh
