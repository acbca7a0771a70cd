// The game's window against the reference pictures kept in tests/reference:
// every fixed scene drawn by the picture check on a private display with
// Mesa's software OpenGL, held to its reference by the bound the browser's
// pictures are held to against the desktop's (picture_compare.h). The
// browser is compared with the desktop, so a fault in drawing code both
// share (the track, the texts) passes there; here it meets a picture that
// was looked at. `make reference-pictures` draws the references anew, on
// purpose only, and the new pictures are reviewed like code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fixture.h"
#include "picture_compare.h"
#include "scene_pictures.h"
#include "scenes.h"

namespace {

TEST(ReferencePictures, WindowDrawsEverySceneAsItsReference)
{
    ScenePictures reference, referenceTextless, drawn;
    std::string reason;
    ASSERT_TRUE(readReferencePictures(GLIDONAUT_REFERENCE_PICTURES, Texts::Drawn, reference, reason)) << reason;
    ASSERT_TRUE(readReferencePictures(GLIDONAUT_REFERENCE_PICTURES, Texts::LeftOut, referenceTextless, reason))
        << reason;

    XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.start()) << "no display";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string folder = picturesFolderOf(runningTestName());
    ASSERT_TRUE(drawScenes(folder, Texts::Drawn, false, drawn, reason)) << reason;

    for (const Scene& scene : allScenes()) {
        SCOPED_TRACE(scene.name);
        const Snapshot& ref = reference[scene.name];
        const Snapshot& now = drawn[scene.name];
        ASSERT_EQ(now.width, ref.width);
        ASSERT_EQ(now.height, ref.height);
        PictureComparison c = comparePictures(now, ref, referenceTextless[scene.name]);
        printf("%-18s %6d pixels differ by more than 10 %% from the reference; ink %d pixels, %d identical, "
               "%d not ink in both\n",
               scene.name, c.differing, c.ink, c.inkIdentical, c.inkMismatches);
        std::string where;
        for (const std::string& at : c.mismatchesAt) where += " " + at;
        std::string kept = folder + "/" + scene.name + ".ppm";
        EXPECT_LE(c.differing, mostDifferingPixels(scene.name)) << "drawn now: " << kept;
        EXPECT_EQ(c.inkMismatches, 0) << "the texts' ink differs, first at" << where << "; drawn now: " << kept;
    }
    // The pictures are kept for a failure only.
    std::error_code ignored;
    if (!HasFailure()) std::filesystem::remove_all(folder, ignored);
}

// The kept pictures are the game's and nothing else: each is the window's
// size, and they differ from one another where the scenes do (the
// start of the title is black, the menu's fill white), so that an empty or
// mixed-up set cannot pass for one.
TEST(ReferencePictures, KeptForEveryScene)
{
    ScenePictures reference;
    std::string reason;
    ASSERT_TRUE(readReferencePictures(GLIDONAUT_REFERENCE_PICTURES, Texts::Drawn, reference, reason)) << reason;
    for (const auto& [name, picture] : reference) {
        SCOPED_TRACE(name);
        EXPECT_EQ(picture.width, 800);
        EXPECT_EQ(picture.height, 600);
    }
    EXPECT_LT(reference["title-0"].medianLuminance(0, 0, 800, 600), 10);
    EXPECT_TRUE(looksLikeMenu(reference["menu"]));
    EXPECT_TRUE(looksLikeIntro(reference["intro"]));
    EXPECT_TRUE(looksLikeBuild(reference["build-start"]));
    EXPECT_TRUE(looksLikeDriving(reference["drive"]));
}

}  // namespace
