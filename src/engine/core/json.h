#pragma once
// The one way every data file of the game (scene maps, tilesets, prefabs, the
// scene list, animators, sprite sheets, settings, key files) turns JSON text
// into a value. It refuses what would hurt the game later instead of what
// would merely look odd: nesting deeper than kJsonDepthLimit (copying,
// printing and our own loaders all recurse over a value, so a deep enough
// file would overflow the stack) and numbers too large for a double.
//
//   std::string error;
//   auto j = parseJson(text, error);
//   if (!j) throw AssetError(file + ": " + error);
//
// `error` then reads "not valid JSON at line 3, column 12: ..." or
// "nested deeper than 128 levels at line 1, column 129", ready to follow the
// file's name.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace canopy {

// Objects and arrays inside each other, counting the outermost one. Our
// deepest real files (group layers in a map, children in a prefab) stay
// below 20.
inline constexpr int kJsonDepthLimit = 128;

// Never throws a JSON error: a bad text gives nothing and `error`.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error, int depthLimit = kJsonDepthLimit);

// "line L, column C" of a byte offset into `text` (both from 1).
std::string textPosition(std::string_view text, std::size_t offset);

}  // namespace canopy
