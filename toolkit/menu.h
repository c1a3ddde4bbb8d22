// Menus: a name bar, an optional common frame and up to 12 items (texts or
// small pictures), with two markers on the items: the highlight ("mark",
// moved with the cursor keys) and the chosen item ("active", set by Enter).
// The nine menus of the program come from "menu.dat" and "menu_g.dat".
#pragma once

#include <cstdint>

#include "platform/dostext.h"

constexpr int kMenuCount = 9;
constexpr int kMenuItems = 12;

// One menu. Positions are screen coordinates with the menu offset and Dx, Dy
// already added; sizes and distances are as read.
struct St_menu {
    int16_t dx0, dy0;
    int16_t name_cf, name_c;
    int16_t name_lenth; // characters of the name plus 1
    char* name; // owned
    int16_t name_font, name_dx;
    int16_t item_font, item_dx;
    int16_t x_name, y_name;
    int16_t xmin_name, ymin_name, xmax_name, ymax_name;
    int16_t frame0; // 1: a common frame around the items
    int16_t me_cf, me_c;
    int16_t xmin0, ymin0, xmax0, ymax0;
    int16_t num_frame; // with a common frame: items (from the first) that still get a bar
    int16_t pm_cf, pm_c;
    int16_t num_item; // 1..12
    int16_t kr; // non-zero: item rectangles are outlined
    int16_t type_item; // 0: text items; otherwise image blocks
    int16_t x_lenth, y_lenth;
    int16_t dx_item, dy_item;
    int16_t num_mark; // highlighted item from 1; 0 none
    int16_t dx_mark, dy_mark;
    int16_t num_active; // chosen item from 1; 0 none
    int16_t act_cr;
    int16_t mark_active; // 1: the chosen item shows an indicator bar
    int16_t iact_c;
    int16_t dx_act, dy_act;
    int16_t x_frame[kMenuItems], y_frame[kMenuItems];
    int16_t item_lenth[kMenuItems]; // text size plus 1, or image bytes
    char* item[kMenuItems]; // owned
};

// Menu n (1..9) is stn_menu[n - 1]; `still` is the current menu.
extern St_menu stn_menu[kMenuCount];
extern St_menu* still;

// Loading codes of a menu record. Codes 21 and 22 (no buffer for the name or
// an item; also a text length outside 1..256 or a picture length outside
// 1..32767, for which no buffer is asked) become n * 1000 + code for menu n.
// A record that does not fit the menu tables (an item count outside 1..12, a
// picture item smaller than its own header says, a file that ends before its
// "@") is refused with n * 1000 + 27.
constexpr int kMenuNoFile = 20;
constexpr int kMenuNoName = 21;
constexpr int kMenuNoItem = 22;
constexpr int kMenuNoGraf = 24;
constexpr int kMenuBadNumber = 26;
constexpr int kMenuBadSeparator = 27;

// Reads every record of `FileMenu` with the picture items from `FileGraf`.
// Returns 0, 20, 24, 26, 27, n * 1000 + 21, 22 or 27.
int Load_Menu(const char* FileMenu, const char* FileGraf);

// Reads one record into the current menu: 0, 21, 22, 27 or n * 1000 + 27.
int menu_load(DosScanner& f1, DosScanner& f2);

// Makes menu num (1..9) current: 0, or 26 (the current menu stays).
int UseMenu(int num);
// Draws the current menu: 0, or the error of UseFont.
int menu_out();

// Store a marker without drawing; out-of-range numbers become 0.
int NumMarkStart(int num);
int NumActiveStart(int num);

// Special steps of NumMarkGo.
constexpr int kMarkToActive = 1000; // move the highlight onto the chosen item, no frame drawn
constexpr int kMarkRedraw = 2000; // redraw the highlight in place
// Moves the highlight by step (wrapping at both ends) and returns its number.
int NumMarkGo(int step);
// Chooses item num and returns it, or 0 when num is out of range.
int NumActiveGo(int num);
// Waits for a key that the current help line accepts. Up and Down move the
// highlight, num following it, and are not returned.
int menu_key(int& num);

// Releases every name and item of the nine menus.
void NullMenu();
// Releases everything and zeroes the table; menu 1 becomes current.
void menu_reset();
