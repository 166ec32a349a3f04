#pragma once
// Reading a JSON asset file whole: bounded in size, never blocking on a pipe,
// parsed by parseJson (bounded in depth).
#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace canopy::platform {

// The file's text, or AssetError("<label>: <problem>") when it is missing,
// not a regular file, larger than `maxBytes` or not valid JSON.
nlohmann::json readJsonAsset(const std::filesystem::path& file, const std::string& label, std::size_t maxBytes);
// The same for any text file (no parsing).
std::string readTextAsset(const std::filesystem::path& file, const std::string& label, std::size_t maxBytes);

}  // namespace canopy::platform
