#pragma once

#include <map>
#include <string>
#include <vector>

#include "../window/harness.h"

// Starting the game the way a hostile or unusual machine would: in a
// working directory prepared by the test, with environment variables set
// or removed, through another program (the installed launcher, valgrind).
// The process and its output are kept in the shared GameProcess, so the
// harness's waiting, killing and reading work on it unchanged.

// Environment changes: a value sets the variable, kUnset removes it.
extern const char* const kUnset;
using EnvChanges = std::map<std::string, std::string>;

// A fresh temporary working directory, removed with the GameProcess.
std::string makeWorkDir(GameProcess& game);
// A copy of the source tree's data/ into dir/data.
void copyData(const std::string& dir);

// Starts argv (the built game when empty) in game.workDir, which must
// exist, with SDL's disk audio unless env says otherwise. Standard output
// goes to game.outputPath, standard error to errors.txt beside it.
bool startIn(GameProcess& game, const EnvChanges& env, std::vector<std::string> argv = {});

// Lines of the output that begin with the text.
int countLines(const std::string& output, const std::string& prefix);

// The menu judged from what needs no font: the frame of the random-level
// button at the bottom right on the menu's white fill.
bool looksLikeMenuFrame(const Snapshot& s);

// Makes this test process the reaper of every orphan the game leaves, so
// that leftovers can be found after the game has exited.
void becomeSubreaper();
// Processes whose parent is this test process, apart from the ones named.
std::vector<int> childProcesses(const std::vector<int>& except);

// The real-window fixture with the unusual starts. The display is started
// first so that the environment it sets (DISPLAY) is the default.
class HostileWindowTest : public GameWindowTest {
protected:
    void startDisplay();
    // Display, work directory (with data copied when asked), game started.
    void launchIn(const EnvChanges& env, bool withData, std::vector<std::string> argv = {});
    // Polls for a window of the game by name, giving up early when the game
    // has ended; 0 (with the output recorded) when none appeared.
    Window waitForWindowWhileRunning(const char* name, int timeoutMs = kAppearMs);
    // Dialog answered No, game window focused, menu reached (judged by
    // the button frame); 0 on failure, with the reason recorded.
    Window answerAndReachMenu();
    // Escape on the menu fades out and ends the game: status 0.
    void quitFromMenu(Window w);
};
