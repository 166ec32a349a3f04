#include "engine/scene/files.h"

#include <filesystem>

#include "engine/platform/atomic_file.h"

namespace canopy::scene {
namespace fs = std::filesystem;

std::optional<std::string> assetPath(std::string_view folder, std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return std::nullopt;
    const fs::path joined = (fs::path(std::string(folder)) / std::string(path)).lexically_normal();
    if (joined.empty() || joined.is_absolute()) return std::nullopt;
    const std::string s = joined.generic_string();
    if (s == ".." || s.starts_with("../") || s == ".") return std::nullopt;
    return s;
}

std::string folderOf(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::optional<Json> readJson(const AssetCache& assets, const std::string& file, Report& report) {
    // Levels stay far below this; anything larger is not one of ours.
    constexpr std::size_t kLimit = 64u << 20;
    const platform::ReadResult read = platform::readFile(assets.resolve(file).string(), kLimit);
    if (read.status == platform::ReadStatus::notFound) {
        report.add(FindingKind::BadFile, file, "", "", "the file does not exist");
        return std::nullopt;
    }
    if (!read) {
        report.add(FindingKind::BadFile, file, "", "", read.error);
        return std::nullopt;
    }
    try {
        return Json::parse(read.bytes.begin(), read.bytes.end());
    } catch (const Json::parse_error& e) {
        // nlohmann's text carries the byte position, which is what a designer needs.
        std::string what = e.what();
        if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
        report.add(FindingKind::BadFile, file, "", "", "not valid JSON (" + what + ")");
        return std::nullopt;
    }
}

namespace {
std::vector<std::string>& names() {
    static std::vector<std::string> n{"Default", "Ground"};
    return n;
}
}  // namespace

void setLayerNames(std::vector<std::string> n) {
    if (n.empty() || n.front() != "Default") n.insert(n.begin(), "Default");
    names() = std::move(n);
}

const std::vector<std::string>& layerNames() { return names(); }

int layerFromName(std::string_view name) {
    const auto& n = names();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return -1;
}

std::string shortText(const Json& value) {
    std::string s = value.dump(-1, ' ', true, Json::error_handler_t::replace);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

}  // namespace canopy::scene
