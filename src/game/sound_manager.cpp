#include "game/sound_manager.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace canopy::game {

void SoundManager::PlaySound(const std::shared_ptr<const AudioClip>& clip) {
    AudioChannel* channel = fxSource.get();
    if (!channel) return;
    channel->clip = clip;
    channel->play();
}

void SoundManager::play(Engine& engine, const std::shared_ptr<const AudioClip>& clip) {
    if (SoundManager* s = engine.registry.get<SoundManager>()) s->PlaySound(clip);
}

CANOPY_REFLECT(SoundManager) {
    t.field("fxSource", &SoundManager::fxSource).field("musicSource", &SoundManager::musicSource);
}

}  // namespace canopy::game
