#include "engine/runner/assets_folder.h"

#include "engine/runner/build_info.h"

namespace canopy {
namespace fs = std::filesystem;

std::vector<fs::path> assetsFolderCandidates(const fs::path& exe) {
    if (exe.empty()) return {};
    const fs::path dir = exe.parent_path();
    std::vector<fs::path> out = {dir / "assets", (dir.parent_path() / "share" / "games" / "canopy")};
    std::error_code ec;
    if (fs::equivalent(dir, CANOPY_BUILD_DIR, ec)) out.push_back(fs::path(CANOPY_SOURCE_DIR) / "assets");
    return out;
}

AssetsLookup findAssetsFolder(const fs::path& exe) {
    AssetsLookup lookup;
    lookup.tried = assetsFolderCandidates(exe);
    for (const fs::path& p : lookup.tried) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            lookup.found = p;
            break;
        }
    }
    return lookup;
}

std::string AssetsLookup::message() const {
    if (tried.empty())
        return "cannot find the game's assets: the system does not say where this binary is; "
               "give the folder with --assets DIR\n";
    std::string text = "cannot find the game's assets folder; looked in:\n";
    for (const fs::path& p : tried) text += "  " + p.string() + "\n";
    return text + "give the folder with --assets DIR\n";
}

fs::path runningBinary() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

}  // namespace canopy
