// Placeholder: the engine core lands next.
