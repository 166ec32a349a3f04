#pragma once
// The shooters' attack cycle, one call a frame: the first attack comes on the
// first frame the hero is within range, and the next only once a whole
// interval has been counted, frame by frame, from that attack's own frame.
// An interval once begun runs out wherever the hero goes. The monkeys, the
// pirate, the ghost, the boss's firing phase and the boss's head all use it,
// each with its own fields and its own attack.
#include <utility>

namespace canopy::game::enemy {

// `distance` is the hero's distance from the shooter as the class measures
// it; `begin` starts the class's attack.
template <class Begin>
void attackTimer(float distance, float distanciaAtaque, float intervaloAtaque, bool& atacou,
                 float& contagemIntervalo, float frameTime, Begin&& begin) {
    if (!atacou) {
        if (distance > distanciaAtaque) return;
        std::forward<Begin>(begin)();
        atacou = true;
    }
    contagemIntervalo += frameTime;
    if (contagemIntervalo >= intervaloAtaque) {
        atacou = false;
        contagemIntervalo = 0;
    }
}

}  // namespace canopy::game::enemy
