// The silent backend: no device, only the bookkeeping of what would sound,
// timed on the real-time clock as a device would be.
#include <unordered_map>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace canopy {
namespace {

class SilentBackend final : public AudioBackend {
public:
    explicit SilentBackend(const Engine& engine) : engine_(engine) {}

    const char* name() const override { return "silent"; }

    void play(const AudioChannel& channel, const std::shared_ptr<const AudioClip>& clip, float, bool loop) override {
        // A clip started while paused sounds at once, as on the device.
        sounding_[&channel] = {engine_.time.unscaledTime, clip->length, loop, false};
    }
    void setPaused(bool paused) override {
        const double now = engine_.time.unscaledTime;
        for (auto& [channel, s] : sounding_) {
            if (paused && !s.held && playing(s)) {
                s.held = true;
                s.heldAt = now;
            } else if (!paused && s.held) {
                s.held = false;
                s.start += now - s.heldAt;  // the pause does not use up the clip
            }
        }
    }
    void stop(const AudioChannel& channel) override { sounding_.erase(&channel); }
    void handOver(const AudioChannel& from, const AudioChannel& to) override {
        auto it = sounding_.find(&from);
        if (it == sounding_.end()) return;
        const Sounding s = it->second;
        sounding_.erase(it);
        sounding_[&to] = s;
    }
    void release(const AudioChannel& channel) override { sounding_.erase(&channel); }
    void setVolume(const AudioChannel&, float) override {}

    bool isPlaying(const AudioChannel& channel) const override {
        auto it = sounding_.find(&channel);
        return it != sounding_.end() && playing(it->second);
    }
    int playingCount() const override {
        int n = 0;
        for (const auto& [channel, s] : sounding_) n += playing(s) ? 1 : 0;
        return n;
    }

private:
    struct Sounding {
        double start = 0;
        float length = 0;
        bool loop = false;
        bool held = false;   // paused part-way
        double heldAt = 0;
    };
    bool playing(const Sounding& s) const {
        if (s.loop) return true;
        const double at = s.held ? s.heldAt : engine_.time.unscaledTime;
        return at < s.start + s.length;
    }

    const Engine& engine_;
    std::unordered_map<const AudioChannel*, Sounding> sounding_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend(const Engine& engine) { return std::make_unique<SilentBackend>(engine); }

}  // namespace canopy
