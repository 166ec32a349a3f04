#pragma once
// The scene's sound player: every sound effect goes through PlaySound on its
// one effects channel.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/registered.h"

namespace canopy::game {

// The single sound player of the run (engine.registry.get<SoundManager>()):
// the one registered first stays, a later one destroys its own object.
class SoundManager : public Registered<SoundManager, duplicates::DestroyNewcomer> {
public:
    Handle<AudioChannel> fxSource;
    Handle<AudioChannel> musicSource;  // scene data; the game never touches it

    void PlaySound(const std::shared_ptr<const AudioClip>& clip);

    // Callers do not check for a sound player: a scene without one (or a
    // sound player without a channel) stays silent rather than failing.
    static void play(Engine& engine, const std::shared_ptr<const AudioClip>& clip);
};

}  // namespace canopy::game
