// Draws the pictures of the screens and writes them, with the picture file
// of the menus, into a directory:
//     mkpictures OUTDIR [FONTDIR [LANGUAGE]]
// FONTDIR holds "8x8.fnt" and "8x14lab.fnt" (default: the data/bin folder
// of the sources); without them the pictures are drawn without text.
// LANGUAGE ("ru", the default, or "en") is the language of their text.
#include <cstdio>
#include <string>

#include "platform/texts.h"
#include "tools/lib/pictures.h"

namespace {

std::string default_font_dir()
{
    // This file lies in tools/ of the sources; the fonts in data/bin/.
    std::string here = __FILE__;
    const size_t slash = here.find_last_of('/');
    here = slash == std::string::npos ? std::string(".") : here.substr(0, slash);
    return here + "/../data/bin";
}

} // namespace

int main(int argc, char** argv)
{
    Language lang = Language::ru;
    if (argc < 2 || argc > 4 || (argc == 4 && !language_named(argv[3], lang))) {
        std::fprintf(stderr, "usage: mkpictures OUTDIR [FONTDIR [ru|en]]\n");
        return 2;
    }
    set_language(lang);
    const std::string out = argv[1];
    const std::string font_dir = argc >= 3 ? argv[2] : default_font_dir();

    pictures::Fonts fonts;
    if (!pictures::load_font(font_dir + "/8x8.fnt", fonts.small)
        || !pictures::load_font(font_dir + "/8x14lab.fnt", fonts.large))
        std::fprintf(
            stderr, "mkpictures: no fonts in %s, pictures without text\n", font_dir.c_str());

    int failures = 0;
    for (const pictures::PictureLayout& layout : pictures::picture_layouts()) {
        const std::string path = out + "/" + layout.file;
        if (!pictures::write_bytes(path, pictures::make_picture(layout, fonts))) {
            std::fprintf(stderr, "mkpictures: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    const std::string menus = out + "/menu_g.dat";
    if (!pictures::write_bytes(menus, pictures::menu_pictures())) {
        std::fprintf(stderr, "mkpictures: cannot write %s\n", menus.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
