#include "app/errors.h"

#include <cstdio>

#include "app/config.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

void Error(int i)
{
    std::printf("Error number: %d\n", i);
    std::fflush(stdout);
    getch();
}

void Errorg(int i)
{
    setviewport(290, 150, 450, 170, 0);
    clearviewport();
    setviewport(0, 0, pxmax, pymax, 0);

    // The message box has room for 14 characters; snprintf cuts a longer
    // number instead of writing past the buffer.
    char text[15];
    std::snprintf(text, sizeof text, "Error: %d", i);

    // Axis labels may have left a vertical or centred style behind: the
    // message is always in the horizontal default font, standing on row 168
    // so that it lies inside the cleared box.
    const int previous = getcolor();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(kcr ? 15 : 1);
    outtextxy(300, 168, text);
    setcolor(previous);

    getch();
    getch();
}
