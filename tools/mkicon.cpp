// Draws the program's icon in the desktop's usual sizes as a hicolor theme
// tree:
//     mkicon OUTDIR
// writes OUTDIR/NxN/apps/odelab.png for every size.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/png_writer.h"
#include "tools/lib/pictures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkicon OUTDIR\n");
        return 2;
    }
    int failures = 0;
    for (int size : pictures::icon_sizes()) {
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string path = (dir / "odelab.png").string();
        std::string error;
        if (ec || !write_indexed_png(path, pictures::make_icon(size), false, &error)) {
            std::fprintf(stderr, "mkicon: cannot write %s%s%s\n", path.c_str(),
                error.empty() ? "" : ": ", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
