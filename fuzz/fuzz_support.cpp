/*
 * Prepares the process and the disk for the fuzz targets. The first init call moves the process
 * into a temporary directory, and the relative names given to write_file and remove_file resolve
 * there from then on, so init must come first. start_display then rebuilds the global state for
 * one screen type: reset, graphics, optional fonts, windows. Failures of the setup itself abort.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "core/config.h"
#include "platform/graphics.h"
#include "plot/reset.h"
#include "toolkit/font.h"
#include "toolkit/window.h"

namespace fuzz {

namespace {

std::string g_dir;

void remove_dir()
{
    if (g_dir.empty())
        return;
    // Only the files the targets write live there.
    for (const char* name : { "f.fnt", "menu.dat", "menu_g.dat", "pgtext.dat", "equ_priv.dat",
             "data_eq.dat", "p.get", "small.get", "bgi_way.dat", "kadr.dat" })
        std::remove((g_dir + "/" + name).c_str());
    // rmdir removes only an empty directory, so a target that writes a new file name must add it
    // to the list above.
    rmdir(g_dir.c_str());
}

} // namespace

void init()
{
    // A non-empty g_dir marks the setup as done, so calling init for each input costs nothing
    // more.
    if (!g_dir.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/odelab-fuzz-XXXXXX";
    if (!mkdtemp(templ.data()) || chdir(templ.c_str()) != 0) {
        std::perror("odelab fuzz: temporary directory");
        std::abort();
    }
    g_dir = templ;
    std::atexit(remove_dir);

    // Error() prints on the console; libFuzzer reports on stderr.
    std::fflush(stdout);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
        dup2(null_fd, STDOUT_FILENO);
        close(null_fd);
    }
}

std::vector<std::string_view> split_files(const uint8_t* data, size_t size, size_t max_files)
{
    std::vector<std::string_view> files;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // At most max_files - 1 cuts are made: with 2, any later separator stays inside the second
    // file. The result has at least one element, and the views point into data without copying it.
    while (files.size() + 1 < max_files) {
        const size_t at = rest.find(kFileSeparator);
        if (at == std::string_view::npos)
            break;
        files.push_back(rest.substr(0, at));
        rest.remove_prefix(at + kFileSeparator.size());
    }
    files.push_back(rest);
    return files;
}

void write_file(const char* name, std::string_view bytes)
{
    // Mode "wb" truncates, so a shorter input keeps no tail of the previous one.
    std::FILE* f = std::fopen(name, "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()
        || std::fclose(f) != 0) {
        std::perror(name);
        std::abort();
    }
}

void remove_file(const char* name)
{
    std::remove(name);
}

void reset_all()
{
    plot_reset();
}

void load_shipped_font(const char* name, int slot)
{
    const std::string path = std::string(ODELAB_SOURCE_DIR) + "/data/bin/" + name;
    if (LoadFont(path.c_str(), slot) != 0) {
        std::fprintf(stderr, "odelab fuzz: cannot load the shipped font %s\n", path.c_str());
        std::abort();
    }
}

void start_display(Display display, bool fonts)
{
    reset_all();
    int driver = EGA;
    int mode = EGAHI;
    kcr = 1;
    Dx = 0;
    Dy = 1;
    if (display == Display::cga) {
        driver = CGA;
        mode = CGAC0;
        kcr = 0;
    } else if (display == Display::hercules) {
        driver = HERCMONO;
        mode = HERCMONOHI;
        kcr = 0;
        Dx = 40;
        Dy = 0;
    }
    initgraph(&driver, &mode, "");
    pxmax = getmaxx();
    pymax = getmaxy();
    if (fonts) {
        load_shipped_font("8x8.fnt", 0);
        load_shipped_font("8x14lab.fnt", 1);
    }
    define_program_windows();
}

} // namespace fuzz
