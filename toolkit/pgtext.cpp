/*
 * Loads numbered markup texts from a DOS text file into a fixed table and draws one page of a text
 * in a window. WritePgTxt starts at N_str, which the screens change to page, and stores in Kstr_w
 * how many lines fit, so Kstr_w is up to date only after such a call.
 */
#include "toolkit/pgtext.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/dostext.h"
#include "toolkit/font.h"
#include "toolkit/window.h"

PgText PgTxt[kPgTextCount];
int16_t N_str = 0;
int16_t Kstr_w = 0;

namespace {

// Like fgets(buf, 200, f): at most 199 bytes, stopping after a line end.
// False at the end of the data.
bool read_line(DosScanner& f, char (&buf)[kPgLineLength + 1])
{
    int k = 0;
    uint8_t c;
    while (k < kPgLineLength && f.read_char(c)) {
        buf[k++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buf[k] = '\0';
    // An empty line still yields its line end, so k is 0 only when the data has run out.
    return k > 0;
}

void release(PgText& t)
{
    for (char*& line : t.text) {
        delete[] line;
        line = nullptr;
    }
}

} // namespace

int LoadPgTxt(const char* name)
{
    std::vector<uint8_t> data;
    if (read_dos_text(name, data) != DosReadResult::ok)
        return kPgNoFile;
    DosScanner f(data);
    // Done only after the file was read, so an unreadable file keeps the earlier texts.
    NullText();
    for (PgText& t : PgTxt)
        t.kStr = 0;

    uint8_t c = 0;
    bool have = f.read_char(c);
    while (have && c == '%') {
        int number = 0;
        int count = 0;
        f.read_int(number);
        f.read_int(count);
        f.skip_space();
        if (number < 1 || number > kPgTextCount || count < 1 || count > kPgTextLines)
            return kPgBadRecord;
        PgText& t = PgTxt[number - 1];
        release(t); // a text given twice replaces the earlier one
        // Taken from the stated count, not from the lines found, so entries up to kStr can be null
        // and WritePgTxt tests each one.
        t.kStr = static_cast<int16_t>(count - 1);
        for (int i = 0; i < count; ++i) {
            char line[kPgLineLength + 1];
            if (!read_line(f, line))
                break; // the data ended; the missing lines stay absent
            const size_t len = std::strlen(line);
            t.text[i] = new (std::nothrow) char[len + 1];
            if (!t.text[i])
                return kPgNoMemory;
            std::memcpy(t.text[i], line, len + 1);
        }
        have = f.read_char(c);
    }
    return have && c == '@' ? 0 : kPgBadEnd;
}

int WritePgTxt(int n_txt, int numWind)
{
    if (const int status = UseWind(numWind))
        return status;
    out_wind();
    // The window is already drawn, so 0 or a number above 10 leaves it empty and counts as
    // success.
    if (n_txt == 0 || n_txt > kPgTextCount)
        return 0;
    if (n_txt < 0)
        return kPgBadNumber;
    const PgText& t = PgTxt[n_txt - 1];
    // Out of range: start again from the first line (the window is still empty).
    if (N_str < 0 || N_str > t.kStr)
        N_str = 0;
    // Each line takes 15 rows and 18 are kept free: a WindYlen of 200 gives 182 / 15 = 12 lines.
    Kstr_w = static_cast<int16_t>((WindYlen - 18) / 15);
    for (int i = N_str; i < N_str + Kstr_w && i <= t.kStr && i < kPgTextLines; ++i) {
        // k is the row on the page; the lines are drawn at offsets 23, 38, 53 and so on, in steps
        // of 15.
        const int k = i - N_str;
        if (t.text[i])
            OutForxy(WindXmin + 11, WindYmin + 9 + 14 * (k + 1) + k, t.text[i]);
    }
    return 0;
}

void NullText()
{
    for (PgText& t : PgTxt)
        release(t);
}

void pgtext_reset()
{
    NullText();
    for (PgText& t : PgTxt)
        t.kStr = 0;
    N_str = 0;
    Kstr_w = 0;
}
