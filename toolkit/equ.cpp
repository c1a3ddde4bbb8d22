#include "toolkit/equ.h"

#include <cstring>
#include <vector>

#include "platform/dostext.h"
#include "toolkit/font.h"
#include "toolkit/window.h"

EquPriv PrEq[kEquCount];
char TextEqu[kEquPoolLines][kEquLineSize];

namespace {

int pool_used = 0;

enum class LineRead { ok, end_of_data, too_long };

// One caption line with its line end into buf (kEquLineSize bytes). A line
// of more than 78 characters does not fit and is refused.
LineRead read_line(DosScanner& f, char* buf)
{
    int k = 0;
    uint8_t c;
    while (f.read_char(c)) {
        if (k == kEquLineLength && c != '\n')
            return LineRead::too_long;
        buf[k++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buf[k] = '\0';
    return k > 0 ? LineRead::ok : LineRead::end_of_data;
}

} // namespace

int LoadEqu(const char* name)
{
    std::vector<uint8_t> data;
    if (read_dos_text(name, data) != DosReadResult::ok)
        return kEquNoFile;
    DosScanner f(data);
    equ_reset();

    uint8_t c = 0;
    bool have = f.read_char(c);
    while (have && c == '%') {
        int number = 0;
        int count = 0;
        f.read_int(number);
        f.read_int(count);
        f.skip_space();
        if (number < 1 || number > kEquCount || count < 1 || count > kEquLines)
            return kEquBadRecord;
        // A record given twice replaces the earlier one; its lines stay in the pool.
        EquPriv& r = PrEq[number - 1];
        r = EquPriv {};
        r.colStY = static_cast<int16_t>(count);
        for (int i = 0; i < count; ++i) {
            if (pool_used == kEquPoolLines)
                return kEquBadRecord;
            char* line = TextEqu[pool_used];
            const LineRead got = read_line(f, line);
            if (got == LineRead::too_long)
                return kEquBadRecord;
            if (got == LineRead::end_of_data)
                break; // the missing lines stay absent
            r.text[i] = line;
            ++pool_used;
        }
        have = f.read_char(c);
    }
    return have && c == '@' ? 0 : kEquBadEnd;
}

int WriteEqu(int n_equ, int numWind)
{
    if (const int status = UseWind(numWind))
        return status;
    out_wind();
    if (n_equ == 0 || n_equ > kEquCount)
        return 0;
    if (n_equ < 0)
        return kEquBadNumber;
    const EquPriv& r = PrEq[n_equ - 1];
    const int n = r.colStY;
    // Centred as if every line were 14 rows high; the pitch is that of font
    // 1, current after out_wind, taken before the lines switch fonts.
    const int del = (WindYlen - 14 * n) / 2;
    const int pitch = y_font;
    for (int i = 0; i < n && i < kEquLines; ++i)
        if (r.text[i])
            OutForxy(WindXmin + 8, WindYmin + del + (i + 1) * pitch + i, r.text[i]);
    return 0;
}

void equ_reset()
{
    for (EquPriv& r : PrEq)
        r = EquPriv {};
    std::memset(TextEqu, 0, sizeof TextEqu);
    pool_used = 0;
}
