// The program's icon for the desktop menus, drawn with the picture
// generator's canvas on the EGA screen and cut out of it.
#include "platform/graphics.h"
#include "tools/lib/pictures.h"

namespace pictures {

const std::vector<int>& icon_sizes()
{
    static const std::vector<int> sizes { 16, 32, 48, 64, 128, 256 };
    return sizes;
}

Framebuffer make_icon(int size)
{
    // The EGA screen is 640 x 350: an icon up to 256 pixels fits at its corner.
    if (size < 1 || size > 256)
        return {};
    int driver = EGA;
    int mode = EGAHI;
    initgraph(&driver, &mode, "");
    cleardevice();
    const Fonts no_text;
    const Box box { 0, 0, size - 1, size - 1 };
    Canvas canvas(false, 0, 0, box, no_text);
    draw_icon(canvas, box);
    Framebuffer icon(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon.set(x, y, static_cast<uint8_t>(getpixel(x, y)));
    closegraph();
    return icon;
}

} // namespace pictures
