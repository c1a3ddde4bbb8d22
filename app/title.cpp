#include "app/title.h"

#include "app/title_text.h"
#include "core/config.h"
#include "platform/graphics.h"
#include "toolkit/font.h"

namespace {

// Role of each of the thirteen lines: y, font, highlighted, spacing. The x
// positions come with the texts.
struct TitleLayout {
    int y;
    int font;
    bool highlighted;
    int spacing;
};
constexpr TitleLayout kLayout[13] = {
    { 50, 1, false, 2 }, // institution, first line
    { 70, 1, false, 2 }, // institution, second line
    { 90, 0, false, 2 }, // faculty
    { 110, 0, false, 2 }, // department
    { 140, 1, false, 30 }, // heading word of the cycle of works
    { 160, 1, false, 2 }, // cycle of works, first line
    { 180, 1, false, 2 }, // cycle of works, second line
    { 210, 1, false, 2 }, // series label
    { 210, 1, true, 5 }, // series name
    { 240, 1, false, 2 }, // number of the work
    { 260, 1, true, 7 }, // title of the work, first line
    { 280, 1, true, 7 }, // title of the work, second line
    { 310, 1, false, 2 }, // city and year
};

} // namespace

void Titl()
{
    cleardevice();
    setfillstyle(SOLID_FILL, tcf);
    bar(Dx, Dy, pxmax - Dx, pymax - Dy);

    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(tcr1);
    rectangle(Dx + 15, Dy + 10, Dx + 625, Dy + 338);

    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    setcolor(tcr2);
    rectangle(Dx + 30, Dy + 18, Dx + 610, Dy + 330);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);

    for (int i = 0; i < 13; ++i) {
        const TitleLayout& l = kLayout[i];
        UseFont(l.font, l.highlighted ? tct2 : tct1);
        OutTextxy(Dx + title_lines[i].x, Dy + l.y, title_lines[i].text, l.spacing);
    }
    // Font 1 in the ordinary text colour stays selected.
    UseFont(1, tct1);
}
