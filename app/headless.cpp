// lumbo-cli: "lumbo analyze" and "lumbo run" in a program that links the core
// library alone, so that a server without a display or the desktop's
// libraries (widgets, the web engine) runs studies. The desktop program
// accepts the same commands.
#include "app/cli.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 2 || !is_command_line(argc, argv)) {
        std::fputs("lumbo-cli runs lumbo's commands without the desktop: lumbo-cli analyze ..., "
                   "lumbo-cli run SCRIPT; lumbo-cli --help lists them.\n",
                   stderr);
        return 2;
    }
    return run_command_line(argc, argv);
}
