/*
 * Prepares a temporary directory, forks the game into it with a changed environment, and then
 * judges the run by its output lines, its screen pixels and the processes it leaves behind. The
 * work directory comes first, because the child changes into it and writes its output files there.
 * The fixture methods build on these helpers in order: display, launch, dialog, menu, quit. The
 * display and the process record are shared state, so each step relies on the one before.
 */
#include "launch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Matched by content, so a change holding exactly this text removes the variable; an empty value
// still sets it.
const char* const kUnset = "\x01unset";

std::string makeWorkDir(GameProcess& game)
{
    std::string pattern = (fs::temp_directory_path() / "glidonaut-robust-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return "";
    game.workDir = buffer.data();
    game.outputPath = game.workDir + "/output.txt";
    game.audioPath = game.workDir + "/audio.raw";
    return game.workDir;
}

void copyData(const std::string& dir)
{
    fs::copy(fs::path(GLIDONAUT_SOURCE_DIR) / "data", fs::path(dir) / "data",
             fs::copy_options::recursive);
}

// True means only that the fork succeeded. A failure in the child shows up later as exit status
// 126 (directory or output files) or 127 (exec).
bool startIn(GameProcess& game, const EnvChanges& env, std::vector<std::string> argv)
{
    if (argv.empty()) argv.push_back(GLIDONAUT_BINARY);
    game.pid = fork();
    if (game.pid < 0) return false;
    if (game.pid == 0) {
        if (chdir(game.workDir.c_str()) != 0) _exit(126);
        int out = open(game.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open((game.workDir + "/errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        // Set before the loop over env, so that a test can override or remove these defaults.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", game.audioPath.c_str(), 1);
        for (const auto& change : env) {
            if (change.second == kUnset)
                unsetenv(change.first.c_str());
            else
                setenv(change.first.c_str(), change.second.c_str(), 1);
        }
        // The pointers refer to the strings in argv, which stay alive until exec. execvp searches
        // the PATH as just changed above.
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return true;
}

int countLines(const std::string& output, const std::string& prefix)
{
    std::istringstream in(output);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.compare(0, prefix.size(), prefix) == 0;
    return n;
}

bool looksLikeMenuFrame(const Snapshot& s)
{
    if (!s.valid()) return false;
    int dark = 0, columns = 0;
    // The loop visits 140 columns, and at least 126 must have a dark pixel: 126 * 10 = 140 * 9,
    // while 125 fails.
    for (int x = 650; x < 790; x++, columns++) dark += s.darkestLuminance(x, 572, x + 1, 579) < 130;
    return dark * 10 >= columns * 9 && s.countBelow(639, 580, 646, 591, 130) >= 11 &&
           menuBackgroundLuminance(s) >= 230;
}

// Orphaned descendants then get this process as parent, so childProcesses can match them by PPid.
void becomeSubreaper()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
}

std::vector<int> childProcesses(const std::vector<int>& except)
{
    std::vector<int> found;
    std::string self = std::to_string(getpid());
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        // Names that are not numbers give 0 and are skipped.
        int pid = atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream status(std::string("/proc/") + entry->d_name + "/status");
        std::string line;
        // A process that has gone since readdir yields no lines and is left out.
        while (std::getline(status, line)) {
            if (line.compare(0, 5, "PPid:") != 0) continue;
            std::istringstream value(line.substr(5));
            std::string parent;
            value >> parent;
            bool skip = false;
            for (int e : except) skip = skip || e == pid;
            if (parent == self && !skip) found.push_back(pid);
            break;
        }
    }
    closedir(proc);
    return found;
}

void HostileWindowTest::startDisplay()
{
    ASSERT_TRUE(xvfb.start());
    ASSERT_TRUE(x.open()) << "cannot connect to " << xvfb.name;
}

void HostileWindowTest::launchIn(const EnvChanges& env, bool withData, std::vector<std::string> argv)
{
    if (xvfb.pid <= 0) startDisplay();
    // A failed ASSERT returns only from startDisplay, so the failure has to be checked here.
    if (HasFatalFailure()) return;
    ASSERT_FALSE(makeWorkDir(game).empty());
    if (withData) copyData(game.workDir);
    ASSERT_TRUE(startIn(game, env, argv)) << "cannot start the game";
}

Window HostileWindowTest::waitForWindowWhileRunning(const char* name, int timeoutMs)
{
    Window w = 0;
    pollUntil([&] { return (w = x.findWindow(name)) != 0 || game.hasExited(); }, timeoutMs);
    EXPECT_NE(w, 0u) << "no window titled \"" << name << "\""
                     << (game.pid < 0 ? " (the game ended)" : "") << "; output:\n"
                     << game.output();
    return w;
}

Window HostileWindowTest::answerAndReachMenu()
{
    if (!waitForWindowWhileRunning(kDialogTitle)) return 0;
    // The answer waits for the question to take the focus, or a key sent
    // under load could go to no window at all.
    Window w = answerQuestion("Escape");
    if (!w) return 0;
    EXPECT_TRUE(focus(x, w)) << "the game window does not take the keyboard focus";
    Snapshot menu = waitForPicture(w, looksLikeMenuFrame);
    EXPECT_TRUE(looksLikeMenuFrame(menu)) << "the menu never showed; output:\n" << game.output();
    return looksLikeMenuFrame(menu) ? w : 0;
}

void HostileWindowTest::quitFromMenu(Window w)
{
    // A press the game missed under load is repeated.
    for (int attempt = 0; attempt < 3 && !game.hasExited(); attempt++) {
        // Three tries share one kExitMs, and the final wait allows another.
        focus(x, w);
        pressKey("Escape");
        pollUntil([&] { return game.hasExited(); }, kExitMs / 3);
    }
    ASSERT_TRUE(game.waitForExit(kExitMs)) << "Escape on the menu did not end the game";
    EXPECT_EQ(game.exitStatus, 0);
}
