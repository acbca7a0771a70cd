// The Windows zip as a player uses it: unpacked into an empty folder and
// its glidonaut.exe started there under Wine, with nothing of the build
// beside it. It must find every DLL it loads and its data in that folder:
// the question, the menu, a level driven with its bounce heard (the OGG
// sounds decoded by the zip's own SDL_mixer.dll), and its end.
#include "process.h"
#include "wine.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const kZip = GLIDONAUT_WINDOWS_ZIP;


class ZipPlayTest : public WineGameTest {
protected:
    void SetUp() override
    {
        if (!fs::exists(kZip))
            GTEST_SKIP() << kZip << " is missing: `make windows` packs it (`make test` does first)";
        WineGameTest::SetUp();
    }

    // The test's display and Wine prefix, and its folder holding only what
    // the zip's folder holds; the game started there.
    void launchUnpacked()
    {
        prepareWine(DataFolder::Missing, 1024, 768);
        if (HasFatalFailure()) return;
        fs::path folder = game.workDir;
        for (const char* built : {"glidonaut.exe", "glidonaut_scenes.exe", "SDL.dll", "SDL_mixer.dll"})
            fs::remove(folder / built);
        fs::path unpacked = folder / "unpacked";
        std::string unzip = "unzip -q " + shellQuoted(kZip) + " -d " + shellQuoted(unpacked.string());
        ASSERT_EQ(std::system(unzip.c_str()), 0) << "unzip could not unpack " << kZip;
        for (const auto& entry : fs::directory_iterator(unpacked / "glidonaut"))
            fs::rename(entry.path(), folder / entry.path().filename());
        fs::remove_all(unpacked);
        ASSERT_TRUE(game.startIn(wineEnvironment({}), {"wine", "glidonaut.exe"})) << "cannot start wine";
    }
};

TEST_F(ZipPlayTest, PlaysALevelWithItsSoundsAndEnds)
{
    launchUnpacked();
    ASSERT_FALSE(HasFatalFailure());
    Window w = answerBox({"n"});
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(focus(x, w));
    Snapshot menu = waitForPicture(w, looksLikeMenu);
    ASSERT_TRUE(looksLikeMenu(menu)) << "the menu never showed: " << keepPicture(menu);

    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro)) << "Space on the menu did not start a level";
    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild)) << "Space did not leave the introduction";
    size_t beforeDrive = game.audioBytes();
    ASSERT_TRUE(pressUntil(w, "Return", looksLikeDriving)) << "Enter did not start the drive";
    EXPECT_TRUE(pollUntil([&] { return game.loudestSampleSince(beforeDrive) > 1000; }, kSettleMs))
        << "no bounce was heard; loudest sample " << game.loudestSampleSince(beforeDrive)
        << "; messages:\n" << messages();

    // Nothing was missing: no sound failed to load, no data file was absent.
    std::string said = messages();
    EXPECT_EQ(said.find("Mix_"), std::string::npos) << said;
    EXPECT_EQ(said.find("data"), std::string::npos) << said;

    ASSERT_TRUE(pressUntil(w, "Escape", looksLikeMenu)) << "Escape did not lead back to the menu";
    ASSERT_TRUE(pressUntilExit("Escape")) << "Escape on the menu did not end the game";
    EXPECT_EQ(game.exitStatus, 0);
}

}  // namespace
