// build/florimo: the desktop edition of the game (see desktop/lib/Program.h and the README).
#include <string>
#include <vector>

#include "desktop/lib/Program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ProgramEnv env;
    env.programDir = desktop::executableDir(argc > 0 ? argv[0] : nullptr);
    return desktop::runProgram(args, env);
}
