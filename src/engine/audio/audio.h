#pragma once
// Sound: audio channels (components that play one clip at a time) and the
// audio module that mixes them. Two backends: SDL_mixer on a real device,
// and a silent one (headless runs, or no audio device) that keeps a record
// of every play so that tests can see what would have sounded.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/subsystem.h"

namespace canopy {

enum class AudioKind { Effects = 0, Music = 1 };

// Written "effects" or "music" in scene files (0 and 1 are read too).
template <>
struct FieldTraits<AudioKind> {
    static const char* typeName() { return "audio kind"; }
    static Json toJson(AudioKind k) { return k == AudioKind::Music ? "music" : "effects"; }
    static void fromJson(AudioKind& k, const Json& j, FieldContext&);
};

// An audio source on a scene object. It holds one current clip; play()
// starts that clip from its beginning and cuts whatever this channel was
// playing, even the same clip. A channel without a usable clip stays silent
// and says so once in the log; nothing here ever throws into game code.
class AudioChannel : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0 to 1, times the effects or music volume
    bool loop = false;
    bool playOnStart = false;  // play when the channel first becomes live
    AudioKind kind = AudioKind::Effects;

    AudioChannel() = default;
    AudioChannel(const AudioChannel& other);

    void play();
    void stop();
    bool isPlaying() const;

    void onAttached() override { attached_ = true; }
    void onLiveChanged(bool live) override;
    void onDestroyed() override;

private:
    void warnOnce(const std::string& why);
    bool isAttached() const { return attached_; }
    bool attached_ = false;
    bool warned_ = false;
    bool startedOnce_ = false;
};

// What the silent backend heard.
struct PlayRecord {
    std::string clip;               // the clip's path
    Handle<AudioChannel> channel;
    std::string object;             // the channel's object name
    AudioKind kind = AudioKind::Effects;
    double time = 0;                // game time of the play
    std::uint64_t frame = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts `clip` on `channel`, cutting what it played; volume already scaled.
    virtual void play(const AudioChannel& channel, const std::shared_ptr<const AudioClip>& clip, float volume,
                      bool loop) = 0;
    virtual void stop(const AudioChannel& channel) = 0;
    // `to` goes on with what `from` plays, where it is, without a restart
    // (at `from`'s volume until told otherwise); `from` is left silent.
    virtual void handOver(const AudioChannel& from, const AudioChannel& to) = 0;
    virtual bool isPlaying(const AudioChannel& channel) const = 0;
    virtual void setVolume(const AudioChannel& channel, float volume) = 0;
    // The channel is gone: stop it and forget it.
    virtual void release(const AudioChannel& channel) = 0;
    virtual int playingCount() const = 0;
    // Holds every channel where it is (a paused clip still counts as
    // playing) or lets them all go on; a clip started while paused sounds.
    virtual void setPaused(bool paused) = 0;
};

class Audio : public Subsystem {
public:
    enum class Mode {
        Auto,    // silent when the engine is headless, else the device (silent if none)
        Silent,
        Device,  // the device, silent if none
    };
    explicit Audio(Engine& engine, Mode mode = Mode::Auto);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool silent() const { return silent_; }
    const char* backendName() const { return backend_->name(); }

    void setVolumes(float effects, float music);
    float volume(AudioKind kind) const { return kind == AudioKind::Music ? musicVolume_ : effectsVolume_; }

    // Every play the silent backend heard, oldest first (the latest few
    // thousand); always empty with a real device.
    const std::deque<PlayRecord>& plays() const { return plays_; }
    void clearPlays() { plays_.clear(); }
    int playingCount() const { return backend_->playingCount(); }

    // Pauses every sound effect and the music where they are, or resumes them.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // For AudioChannel.
    void play(AudioChannel& channel);
    void stop(const AudioChannel& channel);
    bool isPlaying(const AudioChannel& channel) const { return backend_->isPlaying(channel); }
    void release(const AudioChannel& channel);

    // Music across a scene load: a music channel that the old scene's end
    // stops goes on sounding, held here, and a music channel of the new
    // scene that starts the same clip (same looping) takes it over where it
    // is instead of starting it again, so menus that share a track keep it
    // going. Whatever the new scene does not take up stops once it is built.
    void sceneUnloading(Engine&) override { handingOver_ = true; }
    void sceneLoaded(Engine&) override { endHandOver(); }
    void endFrame(Engine&) override { endHandOver(); }

private:
    float scaled(const AudioChannel& channel) const;
    bool hold(const AudioChannel& channel);
    bool takeUp(AudioChannel& channel);
    void endHandOver();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    bool silent_ = true;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool paused_ = false;
    std::deque<PlayRecord> plays_;
    // Active channels, to re-apply volumes when the settings change.
    std::vector<Handle<AudioChannel>> active_;
    // Music kept sounding over a scene load, each on a stand-in channel of
    // its own until a channel of the new scene takes it up.
    struct HeldMusic {
        std::unique_ptr<AudioChannel> standIn;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
    };
    std::vector<HeldMusic> held_;
    bool handingOver_ = false;
};

// The backends; the device one returns nullptr (and says why) when there is no device.
std::unique_ptr<AudioBackend> makeSilentBackend(const Engine& engine);
std::unique_ptr<AudioBackend> makeMixerBackend(std::string& whyNot);

}  // namespace canopy
