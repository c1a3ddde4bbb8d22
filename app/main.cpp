#include <cstdio>
#include <cstring>
#include <string>

#include "app/program.h"
#include "platform/backend.h"
#include "platform/start.h"
#ifndef __EMSCRIPTEN__
#include "records/order.h"
#include "records/table.h"
#endif

int main(int argc, char** argv)
{
#ifndef __EMSCRIPTEN__
    // The lab records are commands of their own, with their own options.
    if (argc >= 2 && std::strcmp(argv[1], "table") == 0)
        return table_command(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "order") == 0)
        return order_command(argc - 2, argv + 2);
#endif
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
