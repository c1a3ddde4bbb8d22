#include "core/config.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "platform/dostext.h"
#include "platform/graphics.h"

int kcr, Dx, Dy;
int pxmax, pymax;

int tcf, tcr1, tcr2, tct1, tct2;
int k1cf, k1cr, k1cr1, k1chf, k1ch;
int k2cf, k2cr, k2cr1, k2chf, k2ch;
int k3cf, k3cr, k3cr1, k3chf, k3ch;
int k4cf, k4cr, k4cr1, k4chf, k4ch;
int k5cf, k5cr, k5cr1, k5chf, k5ch;
int k6cf, k6cr, k6cr1, k6chf, k6ch;
int k7cf, k7cr, k7cr1, k7chf, k7ch;
int ExCol, ElCol, ShtCol, ElrCol, RkCol;

namespace {

const char* const kColourPictures[4] = { "el.get", "sh.get", "er.get", "rk.get" };
const char* const kMonoPictures[4] = { "elg.get", "shg.get", "erg.get", "rkg.get" };

// The colour scheme in the order of "kadr.dat": nine lines of five.
int* const kScheme[45] = {
    &tcf, &tcr1, &tcr2, &tct1, &tct2, //
    &k1cf, &k1cr, &k1cr1, &k1chf, &k1ch, //
    &k2cf, &k2cr, &k2cr1, &k2chf, &k2ch, //
    &k3cf, &k3cr, &k3cr1, &k3chf, &k3ch, //
    &k4cf, &k4cr, &k4cr1, &k4chf, &k4ch, //
    &k5cf, &k5cr, &k5cr1, &k5chf, &k5ch, //
    &k6cf, &k6cr, &k6cr1, &k6chf, &k6ch, //
    &k7cf, &k7cr, &k7cr1, &k7chf, &k7ch, //
    &ExCol, &ElCol, &ShtCol, &ElrCol, &RkCol, //
};

// The driver directory of "bgi_way.dat" holds at most 19 characters.
constexpr size_t kPathMax = 19;
char driver_path[kPathMax + 1];

struct Display {
    int driver, mode, kcr, dx, dy;
};
// Display types 1 (EGA colour), 2 (CGA driver, monochrome), 3 (Hercules).
constexpr Display kDisplays[3] = {
    { EGA, EGAHI, 1, 0, 1 },
    { CGA, CGAC0, 0, 0, 1 },
    { HERCMONO, HERCMONOHI, 0, 40, 0 },
};

void set_monochrome_scheme()
{
    for (int* v : kScheme)
        *v = 0;
    tcr1 = tcr2 = tct1 = tct2 = 1;
    for (int s = 0; s < 7; ++s) {
        int* const* line = &kScheme[5 + 5 * s];
        *line[1] = 1; // outer frame
        *line[2] = 1; // panel outline
        *line[4] = 1; // status text
    }
    ExCol = 4;
    ShtCol = 1;
}

// Reads up to 45 integers ("%d" nine times five); the first one that cannot
// be read stops the reading, and the colours not reached stay 0.
void read_scheme(const std::vector<uint8_t>& data)
{
    for (int* v : kScheme)
        *v = 0;
    DosScanner in(data);
    for (int* v : kScheme)
        if (!in.read_int(*v))
            break;
}

} // namespace

// The colour names until configure() chooses, so that no name is ever null.
const char* NamePic[4]
    = { kColourPictures[0], kColourPictures[1], kColourPictures[2], kColourPictures[3] };

int configure()
{
    std::vector<uint8_t> data;
    if (read_dos_text("bgi_way.dat", data) != DosReadResult::ok) {
        report_file_error(4, "bgi_way.dat");
        Error(4);
        return 4;
    }
    // "%d %s\n": a type that cannot be read counts as no display type; the
    // directory is cut to its 19 characters and may be missing.
    DosScanner in(data);
    int type = 0;
    in.read_int(type);
    std::string path;
    in.read_word(path, kPathMax);
    std::memcpy(driver_path, path.data(), path.size());
    driver_path[path.size()] = '\0';

    if (type < 1 || type > 3) {
        report_file_error(9, "bgi_way.dat");
        Error(9);
        return 9;
    }
    const Display& d = kDisplays[type - 1];
    int driver = d.driver;
    int mode = d.mode;
    initgraph(&driver, &mode, driver_path);
    kcr = d.kcr;
    Dx = d.dx;
    Dy = d.dy;

    const char* const* names = kcr ? kColourPictures : kMonoPictures;
    for (int i = 0; i < 4; ++i)
        NamePic[i] = names[i];

    if (!kcr) {
        set_monochrome_scheme();
        return 0;
    }
    if (read_dos_text("kadr.dat", data) != DosReadResult::ok) {
        report_file_error(10, "kadr.dat");
        Error(10);
        return 10;
    }
    read_scheme(data);
    return 0;
}

const char* driver_directory()
{
    return driver_path;
}

void config_reset()
{
    kcr = Dx = Dy = 0;
    pxmax = pymax = 0;
    for (int* v : kScheme)
        *v = 0;
    for (int i = 0; i < 4; ++i)
        NamePic[i] = kColourPictures[i];
    driver_path[0] = '\0';
}
