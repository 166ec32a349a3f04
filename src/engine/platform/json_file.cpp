#include "engine/platform/json_file.h"

#include "engine/core/assets.h"
#include "engine/core/json.h"
#include "engine/platform/atomic_file.h"

namespace canopy::platform {

std::string readTextAsset(const std::filesystem::path& file, const std::string& label, std::size_t maxBytes) {
    const ReadResult read = readFile(file.string(), maxBytes);
    if (read.status == ReadStatus::notFound) throw AssetError(label + ": the file is missing");
    if (!read) throw AssetError(label + ": " + read.error);
    return std::string(read.bytes.begin(), read.bytes.end());
}

nlohmann::json readJsonAsset(const std::filesystem::path& file, const std::string& label, std::size_t maxBytes) {
    const std::string text = readTextAsset(file, label, maxBytes);
    std::string error;
    std::optional<nlohmann::json> j = parseJson(text, error);
    if (!j) throw AssetError(label + ": " + error);
    return std::move(*j);
}

}  // namespace canopy::platform
