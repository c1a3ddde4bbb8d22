#include "app/title.h"

#include "app/title_text.h"
#include "core/config.h"
#include "platform/graphics.h"
#include "toolkit/font.h"

namespace {

// Role of each of the thirteen lines: y, font, highlighted (the letter
// spacing is in title_text.h).
struct TitleLayout {
    int y;
    int font;
    bool highlighted;
};
constexpr TitleLayout kLayout[kTitleLines] = {
    { 50, 1, false }, // institution, first line
    { 70, 1, false }, // institution, second line
    { 90, 0, false }, // faculty
    { 110, 0, false }, // department
    { 140, 1, false }, // heading word of the cycle of works
    { 160, 1, false }, // cycle of works, first line
    { 180, 1, false }, // cycle of works, second line
    { 210, 1, false }, // series label
    { 210, 1, true }, // series name
    { 240, 1, false }, // number of the work
    { 260, 1, true }, // title of the work, first line
    { 280, 1, true }, // title of the work, second line
    { 310, 1, false }, // city and year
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

    int x[kTitleLines];
    title_positions(x);
    for (int i = 0; i < kTitleLines; ++i) {
        const TitleLayout& l = kLayout[i];
        UseFont(l.font, l.highlighted ? tct2 : tct1);
        OutTextxy(Dx + x[i], Dy + l.y, text(title_lines[i]), kTitleSpacing[i]);
    }
    // Font 1 in the ordinary text colour stays selected.
    UseFont(1, tct1);
}
