#pragma once
// Sound clips: WAV or Ogg Vorbis files, checked and measured when loaded so
// that a broken file is reported at once, with or without an audio device.
// The bytes are kept as they are; the mixer decodes them on first play.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/reflection.h"

namespace canopy {

struct AudioClip : Asset {
    enum class Format { Wav, Ogg };
    Format format = Format::Wav;
    std::vector<std::uint8_t> bytes;  // the whole file
    float length = 0;                 // seconds
    int sampleRate = 0;
    int channels = 0;
    // A clip that could not be loaded: it names the file and the problem and
    // plays as silence, so that a missing sound never stops the game.
    std::string error;
    bool valid() const { return error.empty(); }
};

// Checks and measures a sound held in memory; throws AssetError naming `name`.
std::shared_ptr<AudioClip> parseAudioClip(std::vector<std::uint8_t> bytes, const std::string& name);

template <>
struct AssetLoader<AudioClip> {
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& file, AssetCache& cache);
};

// Designer fields holding a clip: a missing or broken sound file is logged
// (once per file) and becomes a silent clip instead of failing the scene.
template <>
struct FieldTraits<std::shared_ptr<const AudioClip>> {
    static const char* typeName() { return "file"; }
    static Json toJson(const std::shared_ptr<const AudioClip>& a) { return a ? Json(a->path) : Json(nullptr); }
    static void fromJson(std::shared_ptr<const AudioClip>& a, const Json& j, FieldContext& ctx);
};

// The clip for `path`, or a silent placeholder (logged once) when it cannot be loaded.
std::shared_ptr<const AudioClip> loadClipOrSilence(AssetCache& cache, const std::string& path);

}  // namespace canopy
