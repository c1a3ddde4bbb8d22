#include <cstdio>
#include <string>

#include "app/program.h"
#include "platform/backend.h"

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "odelab: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(options_help_text(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("odelab %s\n", ODELAB_VERSION_STRING);
        return 0;
    }
    if (!platform_start(options, error)) {
        std::fprintf(stderr, "odelab: %s\n", error.c_str());
        return 1;
    }
    odelab_main();
    platform_exit(0);
}
