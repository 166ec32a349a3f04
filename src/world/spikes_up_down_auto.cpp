#include "world/spikes_up_down_auto.h"

#include "engine/core/reflection.h"

namespace canopy::game {

void SpikesUpDownAuto::start() {
    anim = gameObject().getComponent<Animator>();
    if (Animator* a = anim.get()) {
        a->setBool("UpAuto", true);
        a->setBool("IdleAuto", true);
        a->setBool("DownAutoT", true);
    }
}

CANOPY_REFLECT(SpikesUpDownAuto) {}

}  // namespace canopy::game
