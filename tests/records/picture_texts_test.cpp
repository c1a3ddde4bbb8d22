// The record commands' pictures in each language: every caption and label
// stays inside its panel and clear of the others, as the screen tour checks
// the screens.
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "experiment/reset.h"
#include "platform/reset.h"
#include "platform/text_log.h"
#include "platform/texts.h"
#include "records/order.h"
#include "records/table.h"
#include "tests/support/screen_texts.h"
#include "tests/support/test_support.h"

namespace {

struct Case {
    const char* name;
    int (*run)(const testing_support::TempDir& dir);
};

// Naming a CSV file keeps the rows off standard output. The files go into the case's temporary
// directory and vanish with it.
int table_picture(const testing_support::TempDir& dir)
{
    TableRequest r;
    r.equation = 6;
    r.start_given = true;
    r.x0 = 1;
    r.y0 = -0.4;
    r.steps = 12;
    r.methods = { 0, 1, 2, 3, 4 }; // the exact solution and the four methods
    r.csv = dir.file("t.csv");
    r.png = dir.file("t.png");
    r.outputs = { { "--csv", r.csv }, { "--png", r.png } };
    return run_table(r, ODELAB_DATA_DIR);
}

int order_picture(const testing_support::TempDir& dir)
{
    OrderRequest r;
    r.equation = 13;
    r.to = 0.5;
    r.csv = dir.file("o.csv");
    r.png = dir.file("o.png");
    r.outputs = { { "--csv", r.csv }, { "--png", r.png } };
    return run_order(r, ODELAB_DATA_DIR);
}

TEST(RecordPictureTexts, EveryCaptionStaysInsideItsPanelAndClearOfTheOthers)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const Case cases[] = { { "table", table_picture }, { "order", order_picture } };
    for (Language lang : { Language::ru, Language::en })
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + language_folder(lang));
            testing_support::TempDir dir;
            // Every case starts from reset state, and the log is started before the run so that
            // its report holds the texts the picture draws.
            platform_reset();
            experiment_reset();
            set_language(lang);
            text_log::start();
            // The order's text report goes to standard output: not into the test's log.
            std::fflush(stdout);
            // Descriptor 1 is swapped for /dev/null and restored from the saved copy. The flush
            // before the swap sends earlier buffered text to the real output; the one after the
            // run empties the report into /dev/null, or it would appear once the output is back.
            // The status is asserted only after the restore, so a failed run cannot leave the test
            // program silent.
            const int saved = dup(1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            const int status = c.run(dir);
            std::fflush(stdout);
            dup2(saved, 1);
            close(null);
            close(saved);
            ASSERT_EQ(status, 0);
            std::vector<testing_support::ScreenEntry> entries;
            std::string error;
            ASSERT_TRUE(testing_support::parse_screen_texts(text_log::report(), entries, error))
                << error;
            // A log with hardly any strings would have no layout faults to find, so more than 5
            // are required before the layout check means anything.
            int strings = 0;
            for (const auto& e : entries)
                strings += e.kind == 'T';
            EXPECT_GT(strings, 5);
            for (const std::string& fault : testing_support::layout_faults(entries))
                ADD_FAILURE() << fault;
            // Each case ends in the directory the test started from, whatever the run did to it.
            ASSERT_EQ(chdir(here), 0);
        }
    // Leaves reset state and Russian for tests that run later in the same process.
    platform_reset();
    set_language(Language::ru);
}

} // namespace
