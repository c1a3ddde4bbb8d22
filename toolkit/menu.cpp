#include "toolkit/menu.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/config.h"
#include "platform/graphics.h"
#include "platform/key_tables.h"
#include "platform/screen_input.h"
#include "platform/text_log.h"
#include "toolkit/font.h"
#include "toolkit/keys.h"
#include "toolkit/sthelp.h"

St_menu stn_menu[kMenuCount];
St_menu* still = &stn_menu[0];

namespace {

// A name or item text is one screen line; a picture item is an image block
// whose size must fit the signed 16-bit length field.
constexpr int kMaxTextLength = 256;
constexpr int kMaxPictureLength = 32767;
// Between a picture item and its separator at most 98 other bytes may stand.
constexpr int kSeparatorSearch = 99;

// Derives the number from the position in the table, so m must point into stn_menu.
int menu_number(const St_menu* m)
{
    return static_cast<int>(m - stn_menu) + 1;
}

// "%d" into a 16-bit field: a number that is not there leaves the field as it was.
void scan(DosScanner& f, int16_t& field)
{
    int v;
    if (f.read_int(v))
        field = static_cast<int16_t>(v);
}

// An x or y position of the file, with the menu and screen offsets added
// (summed wide, then kept to 16 bits like every field).
void scan_x(DosScanner& f, int16_t& field, const St_menu& m)
{
    // m.dx0 must already be read, which is why menu_load scans the two offsets first. With v = 10,
    // Dx = 40 and m.dx0 = 5 the field becomes 55.
    int v;
    if (f.read_int(v))
        field = static_cast<int16_t>(static_cast<long long>(v) + Dx + m.dx0);
}

void scan_y(DosScanner& f, int16_t& field, const St_menu& m)
{
    int v;
    if (f.read_int(v))
        field = static_cast<int16_t>(static_cast<long long>(v) + Dy + m.dy0);
}

// A length field: read in full so that a huge number cannot wrap into range.
int scan_length(DosScanner& f, int16_t& field)
{
    int v = field;
    f.read_int(v);
    // 70000 is returned whole while the field keeps its old value; a plain cast would have stored
    // 4464. Callers therefore test the returned number, not the field.
    if (v >= -32768 && v <= 32767)
        field = static_cast<int16_t>(v);
    return v;
}

// Like fgets(buf, len, f): at most len - 1 bytes, stopping after a line end.
void read_text(DosScanner& f, char* buf, int len)
{
    // A len of 1 reads nothing and gives an empty text. When len is the text size plus 1, reading
    // stops just before the line end, which stays in the stream.
    int k = 0;
    uint8_t c;
    while (k < len - 1 && f.read_char(c)) {
        buf[k++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buf[k] = '\0';
}

char* read_text_buffer(DosScanner& f, int len)
{
    // Checked before the allocation, so a zero or negative length never reaches new; both kinds of
    // failure come back as null.
    if (len <= 0 || len > kMaxTextLength)
        return nullptr;
    char* buf = new (std::nothrow) char[len];
    if (buf)
        read_text(f, buf, len);
    return buf;
}

// The picture item bytes, then up to 98 bytes of anything but "%", then "%%%%".
bool read_picture(DosScanner& f, char* block, int len)
{
    uint8_t c = 0;
    for (int k = 0; k < len; ++k)
        block[k] = f.read_char(c) ? static_cast<char>(c) : 0;
    bool found = false;
    for (int k = 0; k < kSeparatorSearch && !found; ++k)
        found = f.read_char(c) && c == '%';
    if (!found)
        return false;
    // The search took the first "%", so three more must follow directly. A single "%" among the
    // skipped bytes therefore fails the picture.
    for (int k = 0; k < 3; ++k)
        if (!f.read_char(c) || c != '%')
            return false;
    return true;
}

// True when the image block holds every pixel row its header promises, so
// that putimage never reads past it.
bool picture_fits(const char* block, int len)
{
    if (len < 4)
        return false;
    // The header holds width - 1 and height - 1, low byte first. A 20 x 10 picture on a four-plane
    // display has rows of 4 * 3 = 12 bytes, so the block needs 4 + 120 = 124 bytes.
    const auto* b = reinterpret_cast<const unsigned char*>(block);
    const long w = (b[0] | b[1] << 8) + 1L;
    const long h = (b[2] | b[3] << 8) + 1L;
    const long planes = kcr == 1 ? 4 : 1;
    return 4 + h * planes * ((w + 7) / 8) <= len;
}

bool item_valid(const St_menu& m, int n)
{
    // A marker of 0 means none and fails here. The kMenuItems bound keeps n - 1 inside the arrays
    // even when num_item holds a larger count from a refused record.
    return n >= 1 && n <= m.num_item && n <= kMenuItems;
}

// The 3-pixel frame around item n.
void draw_mark(const St_menu& m, int n, int colour)
{
    const int x1 = m.x_frame[n - 1];
    const int y1 = m.y_frame[n - 1];
    setcolor(colour);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    rectangle(
        x1 - m.dx_mark, y1 - m.dy_mark, x1 + m.x_lenth + m.dx_mark, y1 + m.y_lenth + m.dy_mark);
    // menu_out sets the line style once at its start, so the outlines of the items after the
    // marked one need the thin line back.
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

// The indicator bar left of item n.
void draw_indicator(const St_menu& m, int n, int colour)
{
    // With x1 = 100, y1 = 50, dx_act = 6, dy_act = 2 and y_lenth = 16 the bar covers x 92..98 and
    // y 52..64.
    const int x1 = m.x_frame[n - 1];
    const int y1 = m.y_frame[n - 1];
    setfillstyle(SOLID_FILL, colour);
    bar(x1 - m.dx_act - 2, y1 + m.dy_act, x1 - 2, y1 + m.y_lenth - m.dy_act);
}

// The item whose mark frame (with its thick line) holds the point, from 1;
// 0 for none.
int item_at(const St_menu& m, int x, int y)
{
    const int count = std::min<int>(m.num_item, kMenuItems);
    for (int i = 0; i < count; ++i) {
        const int x1 = m.x_frame[i] - m.dx_mark - 1;
        const int y1 = m.y_frame[i] - m.dy_mark - 1;
        const int x2 = m.x_frame[i] + m.x_lenth + m.dx_mark + 1;
        const int y2 = m.y_frame[i] + m.y_lenth + m.dy_mark + 1;
        if (x1 <= x && x <= x2 && y1 <= y && y <= y2)
            return i + 1;
    }
    return 0;
}

// The keys that take the highlight of the current menu to the item under the
// point and choose it there: Up or Down once for each item between, then
// Enter (alone on the marked item).
std::vector<uint16_t> keys_to_item(int x, int y)
{
    const St_menu& m = *still;
    const int n = item_at(m, x, y);
    if (n == 0)
        return {};
    const int from = m.num_mark;
    std::vector<uint16_t> keys(
        static_cast<size_t>(n > from ? n - from : from - n), n > from ? keys::down : keys::up);
    keys.push_back(keys::enter);
    return keys;
}

} // namespace

int UseMenu(int num)
{
    if (num < 1 || num > kMenuCount)
        return kMenuBadNumber;
    still = &stn_menu[num - 1];
    return 0;
}

// The order of the scans is the record layout. Numbers and texts come from f1, picture bytes from
// f2 in item order. An error leaves the menu partly filled; blocks already stored stay in the
// table until NullMenu releases them.
int menu_load(DosScanner& f1, DosScanner& f2)
{
    St_menu& m = *still;
    const int refused = menu_number(&m) * 1000 + kMenuBadSeparator;

    scan(f1, m.dx0);
    scan(f1, m.dy0);
    scan(f1, m.name_cf);
    scan(f1, m.name_c);
    const int name_len = scan_length(f1, m.name_lenth);
    f1.skip_space();
    // The old pointer is overwritten without a delete, so the menu must be empty here, as it is
    // after the menu_reset in Load_Menu.
    m.name = read_text_buffer(f1, name_len);
    if (!m.name)
        return kMenuNoName;

    scan(f1, m.name_font);
    scan(f1, m.name_dx);
    scan(f1, m.item_font);
    scan(f1, m.item_dx);
    scan_x(f1, m.x_name, m);
    scan_y(f1, m.y_name, m);
    scan_x(f1, m.xmin_name, m);
    scan_y(f1, m.ymin_name, m);
    scan_x(f1, m.xmax_name, m);
    scan_y(f1, m.ymax_name, m);
    scan(f1, m.frame0);
    scan(f1, m.me_cf);
    scan(f1, m.me_c);
    scan_x(f1, m.xmin0, m);
    scan_y(f1, m.ymin0, m);
    scan_x(f1, m.xmax0, m);
    scan_y(f1, m.ymax0, m);
    scan(f1, m.num_frame);
    scan(f1, m.pm_cf);
    scan(f1, m.pm_c);
    const int count = scan_length(f1, m.num_item);
    // count bounds the item loop below, so it is checked before anything indexes the 12-entry
    // arrays.
    if (count < 1 || count > kMenuItems)
        return refused;
    scan(f1, m.kr);
    scan(f1, m.type_item);
    scan(f1, m.x_lenth);
    scan(f1, m.y_lenth);
    scan(f1, m.dx_item);
    scan(f1, m.dy_item);
    scan(f1, m.num_mark);
    scan(f1, m.dx_mark);
    scan(f1, m.dy_mark);
    scan(f1, m.num_active);
    scan(f1, m.act_cr);
    scan(f1, m.mark_active);
    scan(f1, m.iact_c);
    scan(f1, m.dx_act);
    scan(f1, m.dy_act);

    // Without the colour display the grounds become 0 and everything drawn on them 1. This has to
    // follow the scans, which would otherwise overwrite it.
    if (kcr != 1) {
        m.name_cf = 0;
        m.name_c = 1;
        m.me_cf = 0;
        m.me_c = 1;
        m.pm_cf = 0;
        m.pm_c = 1;
        m.act_cr = 1;
        m.iact_c = 1;
    }

    for (int i = 0; i < count; ++i) {
        scan_x(f1, m.x_frame[i], m);
        scan_y(f1, m.y_frame[i], m);
        const int len = scan_length(f1, m.item_lenth[i]);
        f1.skip_space();
        if (m.type_item == 0) {
            m.item[i] = read_text_buffer(f1, len);
            if (!m.item[i])
                return kMenuNoItem;
            continue;
        }
        if (len <= 0 || len > kMaxPictureLength)
            return kMenuNoItem;
        m.item[i] = new (std::nothrow) char[len];
        if (!m.item[i])
            return kMenuNoItem;
        // A block that is cut short or smaller than its header must never
        // reach putimage: it is dropped with the error.
        int status = 0;
        // A missing separator returns plain 27, while a block smaller than its header promises
        // returns the code with the menu number, 3027 for menu 3.
        if (!read_picture(f2, m.item[i], len))
            status = kMenuBadSeparator;
        else if (!picture_fits(m.item[i], len))
            status = refused;
        if (status != 0) {
            delete[] m.item[i];
            // Null keeps NullMenu from deleting the block a second time.
            m.item[i] = nullptr;
            return status;
        }
    }
    return 0;
}

int Load_Menu(const char* FileMenu, const char* FileGraf)
{
    // Both files are read before menu_reset, so an unreadable one leaves the loaded menus as they
    // were.
    std::vector<uint8_t> text;
    std::vector<uint8_t> graf;
    if (read_dos_text(FileMenu, text) != DosReadResult::ok)
        return kMenuNoFile;
    if (read_dos_text(FileGraf, graf) != DosReadResult::ok)
        return kMenuNoGraf;
    DosScanner f1(text);
    DosScanner f2(graf);

    menu_reset();
    uint8_t mark = 0;
    bool have_mark = f1.read_char(mark);
    f1.skip_space();
    int i = 0;
    // A missing mark also enters the loop, so that the error carries the number of the record
    // expected next: two records without "@" give 3027. After nine records UseMenu(10) fails first
    // and the result is 26.
    while (!have_mark || mark != '@') {
        ++i;
        if (UseMenu(i) != 0)
            return kMenuBadNumber;
        // A file that ends where a record mark should stand lacks its "@".
        if (!have_mark)
            return i * 1000 + kMenuBadSeparator;
        int status = menu_load(f1, f2);
        // Codes 21 and 22 lack the menu number, so 22 in menu 4 becomes 4022; the other codes pass
        // unchanged.
        if (status == kMenuNoName || status == kMenuNoItem)
            status += i * 1000;
        if (status != 0)
            return status;
        f1.skip_space();
        have_mark = f1.read_char(mark);
        f1.skip_space();
    }
    return 0;
}

int menu_out()
{
    const St_menu& m = *still;

    setfillstyle(SOLID_FILL, m.name_cf);
    bar(m.xmin_name, m.ymin_name, m.xmax_name, m.ymax_name);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(m.name_c);
    rectangle(m.xmin_name, m.ymin_name, m.xmax_name, m.ymax_name);

    if (const int status = UseFont(m.name_font, m.name_c))
        return status;
    if (m.name)
        OutTextxy(m.x_name, m.y_name + y_font, m.name, m.name_dx);

    if (m.frame0 == 1) {
        setfillstyle(SOLID_FILL, m.me_cf);
        setcolor(m.me_c);
        bar(m.xmin0, m.ymin0, m.xmax0, m.ymax0);
        rectangle(m.xmin0, m.ymin0, m.xmax0, m.ymax0);
    }

    const int count = m.num_item < kMenuItems ? m.num_item : kMenuItems;
    for (int i = 0; i < count; ++i) {
        const int x1 = m.x_frame[i];
        const int y1 = m.y_frame[i];
        const int x2 = x1 + m.x_lenth;
        const int y2 = y1 + m.y_lenth;
        if (i < m.num_frame || m.frame0 == 0) {
            setfillstyle(SOLID_FILL, m.pm_cf);
            setcolor(m.pm_c);
            bar(x1 - m.dx_mark - 2, y1 - m.dy_mark - 2, x2 + m.dx_mark + 2, y2 + m.dy_mark + 2);
            if (m.kr != 0)
                rectangle(x1, y1, x2, y2);
        }
        const int tx = x1 + m.dx_item;
        const int ty = y1 + m.dy_item;
        if (m.type_item == 0) {
            if (const int status = UseFont(m.item_font, m.pm_c))
                return status;
            if (m.item[i])
                OutTextxy(tx, ty + y_font, m.item[i], m.item_dx);
        } else if (m.item[i]) {
            putimage(tx, ty, m.item[i], COPY_PUT);
            text_log::note_image(tx, ty, m.item[i]);
        }
        if (i + 1 == m.num_mark)
            draw_mark(m, i + 1, m.act_cr);
        if (i + 1 == m.num_active && m.mark_active == 1)
            draw_indicator(m, i + 1, m.iact_c);
    }
    return 0;
}

int NumMarkStart(int num)
{
    if (num < 0 || num > still->num_item)
        num = 0;
    // Nothing changes on the screen until menu_out or a marker function uses the stored number.
    still->num_mark = static_cast<int16_t>(num);
    return num;
}

int NumActiveStart(int num)
{
    if (num < 0 || num > still->num_item)
        num = 0;
    still->num_active = static_cast<int16_t>(num);
    return num;
}

int NumMarkGo(int step)
{
    St_menu& m = *still;
    // When no item has a bar of its own under the common frame, the highlight lies on me_cf,
    // otherwise on pm_cf.
    const int erase = m.num_frame == 0 ? m.me_cf : m.pm_cf;
    if (step == 0)
        return m.num_mark;
    // A true 0 has already returned, so 0 now means erasing and drawing at the same number. With
    // no highlight stored, the wrap below takes 0 to the last item.
    if (step == kMarkRedraw)
        step = 0;
    if (item_valid(m, m.num_mark))
        draw_mark(m, m.num_mark, erase);
    if (step == kMarkToActive) {
        m.num_mark = m.num_active;
        return m.num_mark;
    }
    // Wrap-around, not modular: any step past an end lands on the other end.
    long n = static_cast<long>(m.num_mark) + step;
    // With 5 items, mark 4 and step 3 give 7 and land on 1, not 2; mark 1 and step -1 give 0 and
    // land on 5.
    if (n <= 0)
        n = m.num_item;
    if (n > m.num_item)
        n = 1;
    m.num_mark = static_cast<int16_t>(n);
    if (item_valid(m, m.num_mark))
        draw_mark(m, m.num_mark, m.act_cr);
    return m.num_mark;
}

int NumActiveGo(int num)
{
    St_menu& m = *still;
    const int erase = m.frame0 != 0 ? m.me_cf : m.pm_cf;
    if (item_valid(m, m.num_active) && m.mark_active == 1)
        draw_indicator(m, m.num_active, erase);
    // The old indicator is already off the screen here, so a num out of range removes the bar
    // while num_active keeps its value.
    if (num <= 0 || num > m.num_item)
        return 0;
    m.num_active = static_cast<int16_t>(num);
    if (m.mark_active == 1 && item_valid(m, num))
        draw_indicator(m, num, m.iact_c);
    return num;
}

void NullMenu()
{
    // The pointers are nulled as they are freed, so a second call does nothing; the numeric fields
    // stay.
    for (St_menu& m : stn_menu) {
        delete[] m.name;
        m.name = nullptr;
        for (char*& item : m.item) {
            delete[] item;
            item = nullptr;
        }
    }
}

void menu_reset()
{
    // Must come before the zeroing, which would lose the pointers to the owned blocks.
    NullMenu();
    for (St_menu& m : stn_menu)
        m = St_menu {};
    still = &stn_menu[0];
}

int menu_key(int& num)
{
    const screen_input::PointScope pointing(keys_to_item);
    for (;;) {
        const int key = key_up();
        if (key == kUp)
            num = NumMarkGo(-1);
        else if (key == kDown)
            num = NumMarkGo(1);
        else
            return key;
    }
}
