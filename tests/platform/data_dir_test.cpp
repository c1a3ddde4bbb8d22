// The data directory search: --data first, then the working directory, then
// the installed and the build-tree layouts beside the executable.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/data_dir.h"
#include "platform/texts.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// A tree of directories and marker files under a temporary root, and an
// empty working directory apart from it.
class DataDirTest : public ::testing::Test {
protected:
    TempDir m_root;
    TempDir m_work;

    void SetUp() override { m_work.enter(); }

    std::string at(const std::string& relative) const { return m_root.file(relative); }

    void marker_in(const std::string& dir) const
    {
        fs::create_directories(at(dir));
        testing_support::write_file(at(dir) + "/" + kDataMarker, "1\n");
    }
};

TEST_F(DataDirTest, FindsTheLayoutBesideTheExecutable)
{
    struct Case {
        const char* name;
        std::vector<const char*> marked; // directories holding the marker
        const char* exe;
        const char* expected; // relative to the root; "" for the working directory
    };
    const Case cases[] = {
        { "installed", { "usr/share/odelab" }, "usr/bin/odelab", "usr/share/odelab" },
        { "build tree", { "build/data" }, "build/odelab", "build/data" },
        { "installed before build tree", { "p/share/odelab", "p/bin/data" }, "p/bin/odelab",
            "p/share/odelab" },
        { "data elsewhere", { "usr/share/odelab" }, "opt/bin/odelab", "" },
        { "nothing anywhere", {}, "usr/bin/odelab", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        for (const char* dir : c.marked) {
            fs::create_directories(root.file(dir));
            testing_support::write_file(root.file(dir) + "/" + kDataMarker, "1\n");
        }
        const std::string expected = *c.expected ? root.file(c.expected) : "";
        EXPECT_EQ(choose_data_dir("", root.file(c.exe)), expected);
    }
}

TEST_F(DataDirTest, DataOptionWinsOverEverything)
{
    marker_in("usr/share/odelab");
    m_work.write(kDataMarker, "1\n");
    // Even a directory without data files: the program then reports them missing.
    EXPECT_EQ(choose_data_dir("/no/such/dir", at("usr/bin/odelab")), "/no/such/dir");
    EXPECT_EQ(choose_data_dir("rel/dir"), "rel/dir");
}

TEST_F(DataDirTest, WorkingDirectoryWithDataIsKept)
{
    marker_in("usr/share/odelab");
    m_work.write(kDataMarker, "1\n");
    EXPECT_EQ(choose_data_dir("", at("usr/bin/odelab")), "");
}

TEST_F(DataDirTest, OnlyARegularMarkerFileCounts)
{
    // A directory of the marker's name, here and beside the executable.
    fs::create_directories(m_work.file(kDataMarker));
    fs::create_directories(at("usr/share/odelab/") + kDataMarker);
    marker_in("usr/bin/data");
    EXPECT_EQ(choose_data_dir("", at("usr/bin/odelab")), at("usr/bin/data"));
}

TEST_F(DataDirTest, UnknownExecutableStaysInTheWorkingDirectory)
{
    EXPECT_EQ(choose_data_dir("", ""), "");
    EXPECT_EQ(choose_data_dir("", "odelab"), ""); // no directory part
}

TEST_F(DataDirTest, EnteringTheDataDirectoryChangesToItOrSaysWhyNot)
{
    marker_in("data");
    std::string error;
    ASSERT_TRUE(enter_data_dir(at("data"), error)) << error;
    EXPECT_EQ(fs::current_path(), fs::canonical(at("data")));
    // Without --data, a working directory that holds the marker is kept.
    ASSERT_TRUE(enter_data_dir("", error)) << error;
    EXPECT_EQ(fs::current_path(), fs::canonical(at("data")));

    set_language(Language::en);
    EXPECT_FALSE(enter_data_dir(at("missing"), error));
    EXPECT_EQ(error,
        "cannot change to the data directory " + at("missing") + ": No such file or directory");
    set_language(Language::ru);
    EXPECT_FALSE(enter_data_dir(at("missing"), error));
    EXPECT_EQ(error,
        "нельзя перейти в каталог данных " + at("missing") + ": нет такого файла или каталога");
    EXPECT_EQ(fs::current_path(), fs::canonical(at("data")));
}

TEST(InstalledDataRelative, LeadsFromBinToTheProgramsShareDirectory)
{
    // Relative, so that the installed tree can be moved as a whole.
    const fs::path rel = installed_data_relative();
    EXPECT_TRUE(rel.is_relative());
    EXPECT_EQ(rel.filename(), "odelab");
}

} // namespace
