// The Canopy game binary: the windowed game, the headless runner and the
// scene checker share this entry point.
#include <string>
#include <vector>

#include "engine/runner/runner.h"
#include "app/setup.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return canopy::runGame(args, canopy::gameHooks());
}
