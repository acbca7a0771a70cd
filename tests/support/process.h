#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// Every child the kit starts dies with the test, as the harness's do.
#include "children.h"
#include "text_files.h"

// The built game, and the small programs the tests drive it with, as child
// processes of the test: started in a working directory of their own with
// the environment the test chose, waited for under a time limit, killed
// when the test ends however it ends.

// Environment changes: a value sets the variable, kUnset removes it.
extern const char* const kUnset;
using EnvChanges = std::map<std::string, std::string>;

// Runs a program (looked up on the PATH) to its end under a time limit;
// its exit status, or -1 when it could not run or had to be killed.
int runProgram(const std::vector<std::string>& argv, int timeoutMs);

// A shell command run to its end: commands that end on their own (packaging
// and archive tools). Its exit status, -1 where it did not end normally or
// could not start, and what it wrote: its standard output, with its
// standard error too unless withErrors is false (then it goes to the
// test's own).
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult runCommand(const std::string& command, bool withErrors = true);

// s as one word of a shell command, whatever it holds.
std::string shellQuoted(const std::string& s);

enum class DataFolder { Linked, Missing };

// Where the game's standard output goes: the file outputPath, nowhere (the
// descriptor closed, as `>&-` does), a pipe whose reader has gone, or a
// terminal, as in a shell (a pseudo-terminal the test holds open and
// leaves unread).
enum class OutputTo { File, Closed, BrokenPipe, Terminal };

// The game (or another program in its place: the installed launcher,
// valgrind) running as a child process in a fresh temporary directory, with
// SDL's disk audio writing into that directory unless the environment says
// otherwise. Standard output goes to outputPath, standard error to
// errors.txt beside it, unless the streams below say otherwise.
//
// Its environment is the test's own with the session bus held fixed, so
// that the machine's desktop bus does not reach into the test:
// DBUS_SESSION_BUS_ADDRESS names one that cannot exist, which the bus
// library takes over any bus in the runtime directory. A test that wants
// a bus names it in its environment changes. Every process
// started carries a mark in its environment that its children inherit,
// which tells the processes the game started from all others.
//
// The game leads a process group of its own, as a program started from a
// shell does, so that a Ctrl+C can be sent to it.
class GameProcess {
public:
    pid_t pid = -1;
    int exitStatus = -1;       // set once the process has been reaped
    std::string workDir;
    std::string outputPath;
    std::string audioPath;
    OutputTo outputTo = OutputTo::File;
    int terminal = -1;         // the pseudo-terminal's controlling end, for OutputTo::Terminal
    bool closeInput = false;   // standard input closed, as `<&-` does
    bool closeErrors = false;  // standard error closed, as `2>&-` does
    long long addressSpaceLimit = 0;   // bytes the process may map (ulimit -v); 0: no limit

    // A fresh temporary working directory, removed with the process; false
    // when none can be made.
    bool makeWorkDir();
    // A copy of the source tree's data/ into the working directory.
    void copyData();
    // The working directory made, holding a link to the source tree's data/
    // or nothing, and the built game started in it.
    bool start(DataFolder data);
    // Starts argv (the built game when empty) in workDir, which must exist.
    bool startIn(const EnvChanges& env, std::vector<std::string> argv = {});
    bool hasExited();
    // True once the process ended within the time; on timeout it is killed.
    bool waitForExit(int timeoutMs);
    // The game, and whatever it started that is still running, killed.
    void kill();
    ~GameProcess();
    // Running processes other than the game itself that carry this start's
    // mark: whatever the game started, wherever they went.
    std::vector<int> leftovers() const;

    std::string output() const;
    // What the game wrote on standard error.
    std::string errors() const;
    size_t audioBytes() const;
    // 16-bit samples of the disk audio from a byte offset on.
    std::vector<int16_t> audioSamples(size_t fromByte) const;
    // The loudest of them, as a magnitude; 0 where nothing has sounded.
    int loudestSampleSince(size_t fromByte) const;
};

// Lines of the output that begin with the text.
int countLines(const std::string& output, const std::string& prefix);

// What a leftover process is, for a failure message: its command line.
std::string describeProcess(int pid);

// The /proc folders of a process's threads whose names begin with the
// prefix (Mesa's software renderer names its own llvmpipe-N).
std::vector<std::string> threadsNamed(pid_t pid, const std::string& prefix);
