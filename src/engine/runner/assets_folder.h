#pragma once
// Where the game finds its assets when --assets is not given.
#include <filesystem>
#include <string>
#include <vector>

namespace canopy {

// The places looked at, in order, for the binary at `exe`:
//   <binary's folder>/assets                a folder unpacked beside the binary
//   <binary's folder>/../share/games/canopy the installed layout
//                                           (/usr/games/canopy reads /usr/share/games/canopy)
//   <source tree>/assets                    only while the binary runs from the
//                                           folder it was built in
// An installed copy of a build never falls back to the tree it was built from.
std::vector<std::filesystem::path> assetsFolderCandidates(const std::filesystem::path& exe);

struct AssetsLookup {
    std::filesystem::path found;                // empty: none of the places is a folder
    std::vector<std::filesystem::path> tried;   // every place looked at, in order

    // The error for a failed lookup, naming every place looked at.
    std::string message() const;
};

AssetsLookup findAssetsFolder(const std::filesystem::path& exe);

// The running binary's own path (empty when the system cannot tell).
std::filesystem::path runningBinary();

}  // namespace canopy
