#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace canopy {

void FieldTraits<AudioKind>::fromJson(AudioKind& k, const Json& j, FieldContext&) {
    if (j == "effects" || j == 0) k = AudioKind::Effects;
    else if (j == "music" || j == 1) k = AudioKind::Music;
    else detail::fieldTypeError("\"effects\" or \"music\"", j);
}

// ---- channel ---------------------------------------------------------------

AudioChannel::AudioChannel(const AudioChannel& o)
    : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnStart(o.playOnStart), kind(o.kind) {}

void AudioChannel::warnOnce(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    const std::string who = isAttached() ? gameObject().name : std::string("a detached channel");
    logWarning("audio channel on " + who + ": " + why + "; it stays silent");
}

void AudioChannel::play() {
    if (!isAttached()) return;
    if (!clip) return warnOnce("no clip to play");
    if (!clip->valid()) return warnOnce(clip->error);
    if (!isActiveAndEnabled()) return warnOnce("play() while switched off");
    Audio* audio = engine().subsystem<Audio>();
    if (!audio) return warnOnce("the game has no audio module");
    audio->play(*this);
}

void AudioChannel::stop() {
    if (!isAttached()) return;
    if (Audio* audio = engine().subsystem<Audio>()) audio->stop(*this);
}

bool AudioChannel::isPlaying() const {
    if (!isAttached()) return false;
    const Audio* audio = engine().subsystem<Audio>();
    return audio && audio->isPlaying(*this);
}

void AudioChannel::onLiveChanged(bool live) {
    if (!live) {
        stop();
        return;
    }
    if (playOnStart && !startedOnce_) {
        startedOnce_ = true;
        play();
    }
}

void AudioChannel::onDestroyed() {
    if (!isAttached()) return;
    if (Audio* audio = engine().subsystem<Audio>()) audio->release(*this);
}

CANOPY_REFLECT(AudioChannel) {
    t.field("clip", &AudioChannel::clip)
        .field("volume", &AudioChannel::volume)
        .field("loop", &AudioChannel::loop)
        .field("playOnStart", &AudioChannel::playOnStart)
        .field("kind", &AudioChannel::kind)
        .method("Play", &AudioChannel::play)
        .method("Stop", &AudioChannel::stop);
}

// ---- module ----------------------------------------------------------------

Audio::Audio(Engine& engine, Mode mode) : engine_(engine) {
    const bool wantDevice = mode == Mode::Device || (mode == Mode::Auto && !engine.headless());
    if (wantDevice) {
        std::string why;
        backend_ = makeMixerBackend(why);
        if (!backend_) logWarning("no audio device (" + why + "); the game plays silently");
    }
    silent_ = !backend_;
    if (!backend_) backend_ = makeSilentBackend(engine);
}

Audio::~Audio() = default;

float Audio::scaled(const AudioChannel& c) const { return std::clamp(c.volume, 0.0f, 1.0f) * volume(c.kind); }

void Audio::setVolumes(float effects, float music) {
    effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
    musicVolume_ = std::clamp(music, 0.0f, 1.0f);
    for (const auto& h : active_)
        if (const AudioChannel* c = h.get()) backend_->setVolume(*c, scaled(*c));
}

void Audio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->setPaused(paused);
}

void Audio::play(AudioChannel& channel) {
    std::erase_if(active_, [](const Handle<AudioChannel>& h) { return !h; });
    if (std::none_of(active_.begin(), active_.end(), [&](const auto& h) { return h.get() == &channel; }))
        active_.emplace_back(&channel);
    if (takeUp(channel)) return;
    backend_->play(channel, channel.clip, scaled(channel), channel.loop);
    if (silent_) {
        constexpr std::size_t kKeep = 4096;
        if (plays_.size() >= kKeep) plays_.pop_front();
        plays_.push_back({channel.clip->path, Handle<AudioChannel>(&channel),
                          channel.gameObject().name, channel.kind, engine_.time.preciseNow(),
                          engine_.time.frameCount});
    }
}

void Audio::stop(const AudioChannel& channel) {
    if (!hold(channel)) backend_->stop(channel);
}

void Audio::release(const AudioChannel& channel) {
    if (!hold(channel)) backend_->release(channel);
}

// A music channel that a scene load stops while it sounds goes on, on a
// stand-in, for the next scene to take up.
bool Audio::hold(const AudioChannel& channel) {
    if (!handingOver_ || channel.kind != AudioKind::Music || !channel.clip || !backend_->isPlaying(channel))
        return false;
    HeldMusic held{std::make_unique<AudioChannel>(), channel.clip, channel.loop};
    held.standIn->kind = AudioKind::Music;
    backend_->handOver(channel, *held.standIn);
    held_.push_back(std::move(held));
    return true;
}

// A music channel asked to play the clip that the last scene left sounding
// carries it on from where it is.
bool Audio::takeUp(AudioChannel& channel) {
    if (channel.kind != AudioKind::Music) return false;
    auto same = [&](const HeldMusic& h) {
        return h.loop == channel.loop && (h.clip == channel.clip || h.clip->path == channel.clip->path);
    };
    auto it = std::find_if(held_.begin(), held_.end(), same);
    if (it == held_.end() || !backend_->isPlaying(*it->standIn)) return false;
    backend_->handOver(*it->standIn, channel);
    backend_->setVolume(channel, scaled(channel));
    held_.erase(it);
    return true;
}

void Audio::endHandOver() {
    handingOver_ = false;
    for (HeldMusic& h : held_) backend_->release(*h.standIn);
    held_.clear();
}

}  // namespace canopy
