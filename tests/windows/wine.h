#pragma once

// The Windows game as a player meets it, under Wine on the test kit's
// private X display: the folder the zip unpacks to (the exe, SDL's DLLs and
// data/) made in the test's working directory, and the exe started there
// with wine, in a Wine prefix of the test's own, driven with real keys and
// clicks and judged from its windows' pixels, its messages and its exit
// status.
//
// The Wine prefix is made once for the build folder (wineboot takes a
// while); each test runs in a copy of it whose files are hard links, with
// its own registry, so that tests side by side each have a Wine server of
// their own on their own display.
#include "fixture.h"

#include <string>
#include <vector>

// The Windows build's exe, and the test-only program of fixed scenes,
// where `make windows` built them; the DLLs beside them.
extern const char* const kWindowsGame;
extern const char* const kWindowsScenes;
bool windowsBuildPresent();

class WineGameTest : public GameWindowTest {
protected:
    std::string prefix;   // this test's own Wine prefix

    void SetUp() override;
    void TearDown() override;

    // The display of that size, the game's folder with its data (or
    // without), and argv started in it: wine with the game when empty.
    void launchWine(DataFolder data = DataFolder::Linked, int screenWidth = 1024,
                    int screenHeight = 768, const EnvChanges& env = {},
                    std::vector<std::string> argv = {});
    // The same but for the start: the display, the folder and the prefix.
    void prepareWine(DataFolder data, int screenWidth, int screenHeight);
    // The environment every Wine process of the test runs with.
    EnvChanges wineEnvironment(const EnvChanges& changes) const;
    // Runs a Windows program of the game's folder to its end under wine.
    int runInWine(const std::vector<std::string>& argv, int timeoutMs);

    // The question's message box, titled "GLIDONAUT", given the keyboard
    // focus; 0 when it never showed.
    Window waitForBox();
    // The box answered with the keys, one after another; the game window.
    Window answerBox(const std::vector<std::string>& keys);
    // The question answered No; the focused 800 x 600 window, or 0.
    Window launchWineWindowed(DataFolder data = DataFolder::Linked, const EnvChanges& env = {});
    Window launchWineToMenu(DataFolder data = DataFolder::Linked, const EnvChanges& env = {});

    // What the game wrote to stdout.txt, the file SDL's main shim puts
    // beside the exe.
    std::string messages() const;
};
