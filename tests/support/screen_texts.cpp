/*
 * Turns the text log of a headless run into entries and judges the layout of its strings from
 * their boxes and drawing order. parse_screen_texts fills the list that layout_faults and
 * under_text_or_picture read, and screen_strings goes the whole way from starting the program to
 * the bare texts. Box corners are inclusive throughout, so two boxes overlap as soon as they share
 * a single pixel.
 */
#include "tests/support/screen_texts.h"

#include <gtest/gtest.h>
#include <sstream>

#include "tests/support/test_support.h"

namespace testing_support {

namespace {

bool contains(const Rect& outer, const Rect& inner)
{
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1
        && inner.y1 <= outer.y1;
}

bool contains(const Rect& r, int x, int y)
{
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
}

// Boxes meet when neither ends before the other begins, on both axes. Columns 10-40 and 40-60 meet
// in column 40; rows 10-20 and 21-31 do not meet.
bool intersect(const Rect& a, const Rect& b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

std::string describe(const ScreenEntry& e)
{
    std::ostringstream s;
    s << '"' << e.text << "\" (" << e.box.x0 << "," << e.box.y0 << ")-(" << e.box.x1 << ","
      << e.box.y1 << ")";
    return s.str();
}

std::string describe_box(const Rect& r)
{
    std::ostringstream s;
    s << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ")";
    return s.str();
}

} // namespace

// Entries are appended, so the caller starts with an empty vector; those read before a bad line
// stay in it. An empty log succeeds with no entries, but an empty line within it is a bad line.
bool parse_screen_texts(
    const std::string& log, std::vector<ScreenEntry>& entries, std::string& error)
{
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        ScreenEntry e;
        if (!(l >> e.kind >> e.seq >> e.box.x0 >> e.box.y0 >> e.box.x1 >> e.box.y1)
            || (e.kind != 'F' && e.kind != 'P' && e.kind != 'T')) {
            error = "bad line: " + line;
            return false;
        }
        if (e.kind == 'T') {
            // Takes exactly one blank after the last number, so further leading blanks remain part
            // of the text. A record that ends at the number yields end of file here and is
            // refused.
            if (l.get() != ' ') {
                error = "a string without its text: " + line;
                return false;
            }
            std::getline(l, e.text);
        }
        entries.push_back(e);
    }
    return true;
}

std::vector<std::string> layout_faults(const std::vector<ScreenEntry>& entries)
{
    std::vector<std::string> faults;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ScreenEntry& s = entries[i];
        if (s.kind != 'T')
            continue;
        // Its window: the last fill before it under its first pixel.
        const ScreenEntry* window = nullptr;
        // Goes by `seq`, not by place in the vector: among the earlier fills holding the string's
        // top-left pixel, the highest number wins, so a small window beats the full-screen fill
        // drawn before it.
        for (const ScreenEntry& f : entries)
            if (f.kind == 'F' && f.seq < s.seq && contains(f.box, s.box.x0, s.box.y0)
                && (!window || f.seq > window->seq))
                window = &f;
        if (!window)
            faults.push_back(describe(s) + " stands on no window");
        else if (!contains(window->box, s.box))
            faults.push_back(describe(s) + " leaves its window " + describe_box(window->box));
        // A window or picture drawn later over part of it cuts it.
        for (const ScreenEntry& f : entries)
            if (f.kind != 'T' && f.seq > s.seq && intersect(f.box, s.box))
                faults.push_back(describe(s) + " is partly covered by " + describe_box(f.box));
        // Starting at i + 1 reports each overlapping pair once, under the string that comes first
        // in the vector.
        for (size_t j = i + 1; j < entries.size(); ++j)
            if (entries[j].kind == 'T' && intersect(s.box, entries[j].box))
                faults.push_back(describe(s) + " overlaps " + describe(entries[j]));
    }
    return faults;
}

// Drawing order plays no part: a string counts even where a later fill covers it.
bool under_text_or_picture(const std::vector<ScreenEntry>& entries, int x, int y)
{
    for (const ScreenEntry& e : entries)
        if (e.kind != 'F' && contains(e.box, x, y))
            return true;
    return false;
}

std::vector<std::string> screen_strings(
    const std::string& keys, const std::string& data_dir, const std::string& extra)
{
    TempDir dir;
    const ScreenRun run
        = run_odelab(keys, data_dir, "--text-log " + shell_quote(dir.file("texts")) + " " + extra);
    // The checks do not stop the function, which must return a value: after a failed run without a
    // log the text read is empty and the result is an empty list.
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    std::vector<ScreenEntry> texts;
    std::string error;
    EXPECT_TRUE(parse_screen_texts(read_file(dir.file("texts")), texts, error)) << error;
    std::vector<std::string> strings;
    for (const ScreenEntry& e : texts)
        if (e.kind == 'T')
            strings.push_back(e.text);
    return strings;
}

} // namespace testing_support
