// The game as a user gets it from `cmake --install`: installed into a
// fresh prefix and started through its launcher from an unrelated
// directory, it finds its data; the desktop entry, the icons, the AppStream
// metadata and the manual page are where desktops and man look for them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "data_files.h"
#include "fixture.h"

namespace fs = std::filesystem;

namespace {


bool executable(const fs::path& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

class InstalledTest : public HostileWindowTest {
protected:
    fs::path prefix;

    void SetUp() override
    {
        ASSERT_TRUE(game.makeWorkDir());
        prefix = fs::path(game.workDir) / "prefix";
        std::string command = std::string("\"" GLIDONAUT_CMAKE_COMMAND "\" --install \"") + GLIDONAUT_BUILD_DIR +
                              "\" --prefix \"" + prefix.string() + "\" > \"" + game.workDir +
                              "/install.txt\" 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << readFile(game.workDir + "/install.txt");
    }
};

TEST_F(InstalledTest, LaysOutTheFreedesktopFiles)
{
    EXPECT_TRUE(executable(prefix / "bin/glidonaut"));
    for (const char* f : kDataFiles) {
        fs::path installed = prefix / "share/glidonaut/data" / f;
        EXPECT_EQ(readFile(installed), readFile(fs::path(GLIDONAUT_SOURCE_DIR) / "data" / f)) << f;
    }

    std::string entry = readFile(prefix / "share/applications/glidonaut.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    for (const char* line : {"\nType=Application\n", "\nName=Glidonaut\n", "\nExec=glidonaut\n",
                             "\nIcon=glidonaut\n", "\nTerminal=false\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << "no line " << line;

    std::string icon = readFile(prefix / "share/icons/hicolor/32x32/apps/glidonaut.png");
    ASSERT_GE(icon.size(), 24u);
    EXPECT_EQ(icon.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    auto be32 = [&](size_t at) {
        return (unsigned(uint8_t(icon[at])) << 24) | (unsigned(uint8_t(icon[at + 1])) << 16) |
               (unsigned(uint8_t(icon[at + 2])) << 8) | unsigned(uint8_t(icon[at + 3]));
    };
    EXPECT_EQ(icon.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(16), 32u) << "the icon sits in the 32x32 folder";
    EXPECT_EQ(be32(20), 32u);

    fs::path icons = prefix / "share/icons/hicolor";
    for (const char* size : {"16x16", "24x24", "48x48", "64x64", "128x128", "256x256"})
        EXPECT_TRUE(fs::is_regular_file(icons / size / "apps/glidonaut.png")) << size;
    EXPECT_TRUE(fs::is_regular_file(icons / "scalable/apps/glidonaut.svg"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/metainfo/" GLIDONAUT_APPSTREAM_ID ".metainfo.xml"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man6/glidonaut.6.gz"));
}

// Started from a directory without data/, through the launcher on the
// PATH as a desktop would, the game loads every file and reaches its menu.
TEST_F(InstalledTest, LauncherStartsTheGameWithItsData)
{
    fs::path elsewhere = fs::path(game.workDir) / "elsewhere";
    fs::create_directory(elsewhere);
    std::string path = (prefix / "bin").string() + ":" + std::getenv("PATH");
    std::string workDir = game.workDir;
    game.workDir = elsewhere.string();
    bool started = false;
    startDisplay();
    if (!HasFatalFailure()) started = game.startIn({{"PATH", path}}, {"glidonaut"});
    game.workDir = workDir;
    ASSERT_TRUE(started);

    Window w = answerAndReachMenu();
    ASSERT_NE(w, 0u);
    quitFromMenu(w);
    std::string output = game.output();
    EXPECT_EQ(countLines(output, "  Mix_LoadWAV"), 0) << output;
    EXPECT_EQ(countLines(output, "  Failed to load icon.bmp"), 0) << output;
}

}  // namespace
