// The device backend over SDL_mixer. Each audio channel gets a mixer channel
// of its own, so playing on it cuts only what that channel played.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/limiter.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_settings.h"

namespace canopy {
namespace {

class MixerBackend final : public AudioBackend {
public:
    // Every channel's sum goes through the limiter before it reaches the
    // device; the callback runs on the audio thread, the only user of limiter_.
    MixerBackend() { Mix_SetPostMix(&MixerBackend::limit, this); }

    ~MixerBackend() override {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [clip, entry] : chunks_)
            if (entry.chunk) Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        Mix_Quit();
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "SDL_mixer"; }

    void play(const AudioChannel& channel, const std::shared_ptr<const AudioClip>& clip, float volume,
              bool loop) override {
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk) return;
        const int mixerChannel = slotFor(channel);
        Mix_Volume(mixerChannel, toMixer(volume));
        if (Mix_PlayChannel(mixerChannel, chunk, loop ? -1 : 0) < 0)
            logWarning("cannot play " + clip->path + ": " + Mix_GetError());
    }

    void stop(const AudioChannel& channel) override {
        if (auto it = slots_.find(&channel); it != slots_.end()) Mix_HaltChannel(it->second);
    }

    void handOver(const AudioChannel& from, const AudioChannel& to) override {
        auto it = slots_.find(&from);
        if (it == slots_.end()) return;
        const int mixerChannel = it->second;
        slots_.erase(it);
        if (auto old = slots_.find(&to); old != slots_.end()) {
            Mix_HaltChannel(old->second);
            free_.push_back(old->second);
        }
        slots_[&to] = mixerChannel;
    }

    void release(const AudioChannel& channel) override {
        auto it = slots_.find(&channel);
        if (it == slots_.end()) return;
        Mix_HaltChannel(it->second);
        free_.push_back(it->second);
        slots_.erase(it);
    }

    void setVolume(const AudioChannel& channel, float volume) override {
        if (auto it = slots_.find(&channel); it != slots_.end()) Mix_Volume(it->second, toMixer(volume));
    }

    bool isPlaying(const AudioChannel& channel) const override {
        auto it = slots_.find(&channel);
        return it != slots_.end() && Mix_Playing(it->second) != 0;
    }

    int playingCount() const override {
        int n = 0;
        for (const auto& [channel, mixerChannel] : slots_) n += Mix_Playing(mixerChannel) != 0 ? 1 : 0;
        return n;
    }

    void setPaused(bool paused) override {
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }

private:
    static void limit(void* self, Uint8* stream, int bytes) {
        // The device was opened as signed 16-bit stereo (openDevice).
        static_cast<MixerBackend*>(self)->limiter_.process(reinterpret_cast<std::int16_t*>(stream),
                                                          bytes / static_cast<int>(2 * sizeof(std::int16_t)), 2);
    }

    static int toMixer(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

    int slotFor(const AudioChannel& channel) {
        if (auto it = slots_.find(&channel); it != slots_.end()) return it->second;
        if (free_.empty()) {
            const int had = allocated_;
            allocated_ = Mix_AllocateChannels(allocated_ == 0 ? 16 : allocated_ * 2);
            for (int c = allocated_ - 1; c >= had; --c) free_.push_back(c);
        }
        const int c = free_.back();
        free_.pop_back();
        slots_[&channel] = c;
        return c;
    }

    // Decoded on first play and kept while the clip lives; a clip that will
    // not decode is reported once and then stays silent.
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end() && it->second.owner.expired()) {
            if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
            chunks_.erase(it);
            it = chunks_.end();
        }
        if (it != chunks_.end()) return it->second.chunk;
        SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
        Mix_Chunk* chunk = nullptr;
        if (rw) {
            // Decoding a WAV file reads SDL's settings (see sdl_settings.h).
            std::lock_guard settings(platform::sdlSettingsLock());
            chunk = Mix_LoadWAV_RW(rw, 1);
        }
        if (!chunk) logError(clip->path + ": the sound will not decode (" + Mix_GetError() + "); it stays silent");
        chunks_[clip.get()] = {clip, chunk};
        return chunk;
    }

    struct ChunkEntry {
        std::weak_ptr<const AudioClip> owner;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const AudioClip*, ChunkEntry> chunks_;
    std::unordered_map<const AudioChannel*, int> slots_;
    std::vector<int> free_;
    int allocated_ = 0;
    Limiter limiter_;
};

bool openDevice(std::string& whyNot) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = SDL_GetError();
        return false;
    }
    // No format changes allowed: SDL converts for the device, so clips decode
    // to one known format.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        whyNot = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<AudioBackend> makeMixerBackend(std::string& whyNot) {
    Mix_Init(MIX_INIT_OGG);
    if (!openDevice(whyNot)) {
        Mix_Quit();
        return nullptr;
    }
    return std::make_unique<MixerBackend>();
}

}  // namespace canopy
