#include "assets.hpp"
namespace artgen {
void makeBoss(Output&) {}
void makeProjectilesAndEffects(Output&) {}
void makePickupsAndObjects(Output&) {}
void makeTiles(Output&) {}
void makeBackgrounds(Output&) {}
void makeUi(Output&) {}
void makeSounds(Output&) {}
void makeMusic(Output&) {}
}
