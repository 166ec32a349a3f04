#pragma once
// The scene's sound player: every sound effect goes through PlaySound on its
// one effects channel.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/component.h"

namespace canopy::game {

class SoundManager : public Behaviour {
public:
    Handle<AudioChannel> fxSource;
    Handle<AudioChannel> musicSource;  // scene data; the game never touches it
    static inline Handle<SoundManager> instance;

    void awake() override;
    void PlaySound(const std::shared_ptr<const AudioClip>& clip);

    // Callers do not check for a sound player: a scene without one (or a
    // sound player without a channel) stays silent rather than failing.
    static void play(const std::shared_ptr<const AudioClip>& clip);
};

}  // namespace canopy::game
