// A tiny program on the platform layer alone, for the tests of the back ends:
// it draws the 16 colours as bars and answers keys so that a test can see
// what the keyboard layer delivered:
//   any key       prints "key XXXX" (its BIOS word, hex)
//   k             clears the screen and counts kbhit calls until one sees a
//                 key, lighting one pixel per call: "kbhit N"
//   g             reads two codes with getch: "getch A B"
//   h             switches to the 720 x 348 monochrome screen, lights a corner
//   v             draws the screen's border and 16 vertical lines one pixel
//                 wide, 17 columns apart from column 200 (every column phase
//                 of a scaler that would drop one column in 16)
//   w             prints the working directory: "cwd PATH"
//   x             ends through platform_exit with status 5
//   d             waits 60 seconds with delay (no time on the scripted display)
//   F10           ends normally
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/start.h"

namespace {

void draw_bars()
{
    for (int c = 0; c < 16; ++c) {
        setfillstyle(SOLID_FILL, c);
        bar(c * 40, 0, c * 40 + 39, getmaxy());
    }
}

void run()
{
    int driver = EGA, mode = EGAHI;
    initgraph(&driver, &mode, "");
    draw_bars();
    for (;;) {
        const int word = bioskey(0);
        std::printf("key %04X\n", word);
        switch (word & 0xFF) {
        case 'k': {
            // A computation that draws a point per step, on a cleared screen.
            cleardevice();
            unsigned long long n = 0;
            while (!kbhit()) {
                putpixel(static_cast<int>(n % 640), static_cast<int>(n / 640 % 350), 15);
                ++n;
            }
            std::printf("kbhit %llu\n", n);
            break;
        }
        case 'g': {
            const int a = getch();
            const int b = getch();
            std::printf("getch %d %d\n", a, b);
            break;
        }
        case 'h':
            driver = HERCMONO;
            mode = HERCMONOHI;
            initgraph(&driver, &mode, "");
            cleardevice();
            putpixel(getmaxx(), getmaxy(), 1);
            break;
        case 'v':
            cleardevice();
            setcolor(graph_monochrome() ? 1 : 15);
            rectangle(0, 0, getmaxx(), getmaxy());
            for (int i = 0; i < 16; ++i)
                line(200 + 17 * i, 1, 200 + 17 * i, getmaxy() - 1);
            break;
        case 'w': {
            char dir[4096];
            std::printf("cwd %s\n", getcwd(dir, sizeof dir) ? dir : "?");
            break;
        }
        case 'x':
            platform_exit(5);
        case 'd':
            delay(60000);
            break;
        default:
            break;
        }
        if (word == 0x4400)
            break;
    }
    closegraph();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    const CommandLine line { "probe", program_command(options), {} };
    ParsedCommand parsed;
    std::string error;
    if (!parse_command_line(line, argc, argv, parsed, error)) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 2;
    }
    // In the window, line by line so that a test can follow the output while
    // the probe runs; the scripted display must flush it at the end itself.
    if (!options.headless)
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!platform_start(options, error)) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 1;
    }
    run();
    platform_exit(0);
}
