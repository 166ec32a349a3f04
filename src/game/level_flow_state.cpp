#include "game/level_flow_state.h"

#include "engine/core/engine.h"

namespace canopy::game {

LevelFlowState& LevelFlowState::of(Engine& engine) {
    if (auto* s = engine.subsystem<LevelFlowState>()) return *s;
    return engine.addSubsystem<LevelFlowState>();
}

}  // namespace canopy::game
