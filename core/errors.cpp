#include "core/errors.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/config.h"
#include "core/error_texts.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

// How the line for an error code reads around the file name.
struct Cause {
    const char* before; // in front of the file name
    const char* after; // after the directory
    bool data; // the data files are at fault: say how to choose others
};

Cause cause_of(int code)
{
    if (code > 1000 && (code % 1000 == 21 || code % 1000 == 22))
        return { text(ErrorText::error_no_memory), "", false };
    switch (code) {
    case 4:
    case 10:
    case 20:
    case 24:
    case 30:
    case 48:
    case 100:
    case 500:
        return { text(ErrorText::error_cannot_open), "", true };
    case 9:
        return { "", text(ErrorText::error_no_display_type), true };
    case 31:
        return { text(ErrorText::error_no_length), "", true };
    case 7:
    case 21:
    case 22:
    case 32:
    case 504:
        return { text(ErrorText::error_no_memory), "", false };
    case 26:
    case 27:
    case 33:
    case 49:
    case 50:
    case 501:
    case 502:
        return { text(ErrorText::error_malformed), "", true };
    default:
        return { text(ErrorText::error_cannot_load), "", true };
    }
}

// Control characters of a directory name would break the line.
std::string printable(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}

std::string report_title = "odelab";

} // namespace

void set_report_title(const char* title)
{
    report_title = title;
}

void report_file_error(int code, const char* file, bool ends)
{
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    const std::string dir
        = ec ? std::string(text(ErrorText::error_current_directory)) : printable(here.string());
    const Cause c = cause_of(code);
    std::string line = report_title;
    line += ": ";
    line += c.before;
    line += printable(file ? file : "?");
    line += text(ErrorText::error_in);
    line += dir;
    line += c.after;
    if (c.data)
        line += text(ErrorText::error_data_hint);
    line += '\n';
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    if (ends)
        platform_set_failed();
}

void Error(int i)
{
    char line[32];
    std::snprintf(line, sizeof line, "%s%d\n", text(ErrorText::error_console), i);
    console::write(line);
    getch();
}

void Errorg(int i)
{
    setviewport(290, 150, 450, 170, 0);
    clearviewport();
    setviewport(0, 0, pxmax, pymax, 0);

    // The message box has room for 14 characters; snprintf cuts a longer
    // number instead of writing past the buffer.
    char box[15];
    std::snprintf(box, sizeof box, "%s%d", text(ErrorText::error_box), i);

    // Axis labels may have left a vertical or centred style behind: the
    // message is always in the horizontal default font, standing on row 168
    // so that it lies inside the cleared box.
    const int previous = getcolor();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(kcr ? 15 : 1);
    outtextxy(300, 168, box);
    setcolor(previous);

    getch();
    getch();
}
