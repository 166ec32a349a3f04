#pragma once
// The capybara: a marker with no fields and no handlers. It only names the
// object that carries it; the capybara does nothing, harms no one.
#include "engine/core/component.h"

namespace canopy::game {

class Capivara : public Behaviour {};

}  // namespace canopy::game
