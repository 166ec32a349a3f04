#pragma once
// The lobbed ball: flies under gravity from its launch velocity and bursts
// on its first trigger contact of any kind, hurting the hero if that is what
// it met.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace canopy::game {

class ParaboleBall : public Behaviour {
public:
    Handle<GameObject> bloodParticle;
    Handle<GameObject> BallParticle;
    std::shared_ptr<const AudioClip> fxHurt1;  // the splash on ground

    void onTriggerEnter(const Contact& other) override;
};

}  // namespace canopy::game
