#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/sdl_settings.h"

namespace canopy {
namespace {

// Music is the largest sound we ship (a few MB); anything far larger is not ours.
constexpr std::size_t kMaxClipBytes = 64u << 20;

bool startsWith(const std::vector<std::uint8_t>& b, std::size_t at, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

void measureWav(AudioClip& clip, const std::string& name) {
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 size = 0;
    bool read = false;
    if (rw) {
        // SDL's WAV reader reads SDL's settings (see sdl_settings.h).
        std::lock_guard settings(platform::sdlSettingsLock());
        read = SDL_LoadWAV_RW(rw, 1, &spec, &samples, &size) != nullptr;
    }
    if (!read) throw AssetError(name + ": broken WAV sound (" + SDL_GetError() + ")");
    SDL_FreeWAV(samples);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (spec.freq <= 0 || frameBytes <= 0) throw AssetError(name + ": the WAV sound has no usable format");
    clip.sampleRate = spec.freq;
    clip.channels = spec.channels;
    clip.length = static_cast<float>(static_cast<double>(size / static_cast<Uint32>(frameBytes)) / spec.freq);
}

struct MemoryReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos = 0;
};

std::size_t readMem(void* out, std::size_t size, std::size_t count, void* source) {
    auto& r = *static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const std::size_t n = std::min(count, (r.bytes->size() - r.pos) / size);
    std::memcpy(out, r.bytes->data() + r.pos, n * size);
    r.pos += n * size;
    return n;
}

int seekMem(void* source, ogg_int64_t offset, int whence) {
    auto& r = *static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(r.bytes->size());
    ogg_int64_t to = offset;
    if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(r.pos);
    else if (whence == SEEK_END) to += size;
    if (to < 0 || to > size) return -1;
    r.pos = static_cast<std::size_t>(to);
    return 0;
}

long tellMem(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->pos); }

void measureOgg(AudioClip& clip, const std::string& name) {
    MemoryReader reader{&clip.bytes};
    const ov_callbacks callbacks{readMem, seekMem, nullptr, tellMem};
    OggVorbis_File vf;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0)
        throw AssetError(name + ": broken Ogg Vorbis sound");
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (!info || info->rate <= 0 || frames < 0) {
        ov_clear(&vf);
        throw AssetError(name + ": the Ogg Vorbis sound has no usable length");
    }
    clip.sampleRate = static_cast<int>(info->rate);
    clip.channels = info->channels;
    clip.length = static_cast<float>(static_cast<double>(frames) / static_cast<double>(info->rate));
    ov_clear(&vf);
}

}  // namespace

std::shared_ptr<AudioClip> parseAudioClip(std::vector<std::uint8_t> bytes, const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->bytes = std::move(bytes);
    if (startsWith(clip->bytes, 0, "RIFF") && startsWith(clip->bytes, 8, "WAVE")) {
        clip->format = AudioClip::Format::Wav;
        measureWav(*clip, name);
    } else if (startsWith(clip->bytes, 0, "OggS")) {
        clip->format = AudioClip::Format::Ogg;
        measureOgg(*clip, name);
    } else {
        throw AssetError(name + ": not a sound (expected a WAV or Ogg Vorbis file)");
    }
    return clip;
}

std::shared_ptr<AudioClip> AssetLoader<AudioClip>::load(const std::filesystem::path& file, AssetCache&) {
    const std::string name = file.string();
    platform::ReadResult read = platform::readFile(name, kMaxClipBytes);
    if (read.status == platform::ReadStatus::notFound) throw AssetError(name + ": the sound file is missing");
    if (!read) throw AssetError(read.error);
    return parseAudioClip(std::move(read.bytes), name);
}

std::shared_ptr<const AudioClip> loadClipOrSilence(AssetCache& cache, const std::string& path) {
    try {
        return cache.get<AudioClip>(path);
    } catch (const AssetError& e) {
        logError(e.what());
        auto silent = std::make_shared<AudioClip>();
        silent->error = e.what();
        // Kept under the same path so the problem is reported once per file.
        return cache.put<AudioClip>(path, silent);
    }
}

void FieldTraits<std::shared_ptr<const AudioClip>>::fromJson(std::shared_ptr<const AudioClip>& a, const Json& j,
                                                              FieldContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        a.reset();
        return;
    }
    if (!j.is_string()) detail::fieldTypeError("a file path", j);
    a = loadClipOrSilence(ctx.assets(), j.get<std::string>());
}

}  // namespace canopy
