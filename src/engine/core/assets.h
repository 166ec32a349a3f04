#pragma once
// Assets named by path below the assets folder and loaded once per run.
// Each asset type says how it loads with an AssetLoader specialisation.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace canopy {

struct Asset {
    virtual ~Asset() = default;
    std::string path;  // as named in data, relative to the assets folder
};

// A missing or broken asset file; the message names the file and the problem.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AssetCache;

// Specialise with: static std::shared_ptr<A> load(const std::filesystem::path& file, AssetCache&);
template <class A>
struct AssetLoader;

class AssetCache {
public:
    explicit AssetCache(std::filesystem::path root = {}) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }
    std::filesystem::path resolve(const std::string& path) const { return root_ / path; }

    // Loads the asset on first use and keeps it for the run; throws AssetError.
    template <class A>
    std::shared_ptr<const A> get(const std::string& path) {
        const CacheKey key{std::type_index(typeid(A)), path};
        if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<const A>(it->second);
        std::shared_ptr<A> loaded = AssetLoader<A>::load(resolve(path), *this);
        loaded->path = path;
        cache_.emplace(key, loaded);
        return loaded;
    }
    // Registers an asset made in code (tests, generated content) under a path.
    template <class A>
    std::shared_ptr<const A> put(const std::string& path, std::shared_ptr<A> asset) {
        asset->path = path;
        cache_[CacheKey{std::type_index(typeid(A)), path}] = asset;
        return asset;
    }
    void clear() { cache_.clear(); }
    // Every asset of type A loaded so far.
    template <class A>
    std::vector<std::shared_ptr<const A>> loaded() const {
        std::vector<std::shared_ptr<const A>> out;
        for (const auto& [key, asset] : cache_)
            if (key.first == std::type_index(typeid(A))) out.push_back(std::static_pointer_cast<const A>(asset));
        return out;
    }

private:
    using CacheKey = std::pair<std::type_index, std::string>;
    std::filesystem::path root_;
    std::map<CacheKey, std::shared_ptr<const Asset>> cache_;
};

}  // namespace canopy
