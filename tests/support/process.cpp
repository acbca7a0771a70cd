/*
 * Starts child programs, waits for them under time limits and reads back what they wrote. For a
 * GameProcess, makeWorkDir must come first: it sets the paths that startIn's child uses for its
 * streams, its sound and its mark. The shared state is pid, which hasExited, waitForExit and kill
 * set back to -1 once they are done with the child. leftovers finds the game's descendants by the
 * mark in /proc, so no list of them is kept; kill relies on it, and the destructor kills before it
 * removes the directory.
 */
#include "process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "waiting.h"

namespace fs = std::filesystem;

// The extern declaration in the header gives this const external linkage. startIn compares it by
// content, so no variable can be set to this very text.
const char* const kUnset = "\x01unset";

// The name of the mark every started process carries; its value is the
// start's working directory, which no other start shares.
const char* const kMarkVariable = "GLIDONAUT_TEST_START";

// Waits for a child under a time limit and reaps it. True with its exit
// status (128 + the signal when a signal ended it); false, with status -1,
// when the time ran out and it had to be killed.
static bool reap(pid_t pid, int timeoutMs, int& status)
{
    long long end = nowMs() + timeoutMs;
    while (true) {
        int raw;
        pid_t r = waitpid(pid, &raw, WNOHANG);
        if (r == pid) {
            // A child ended by SIGKILL (9) gives 137.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        }
        // An error such as ECHILD leaves status as the caller set it, which is why runProgram
        // begins with -1.
        if (r < 0 && errno != EINTR) return false;
        if (nowMs() >= end) {
            ::kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this wait may block; without it the child would stay a
            // zombie.
            while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
            }
            status = -1;
            return false;
        }
        sleepMs(10);
    }
}

// The argument vector is made before the fork, so that the child has
// nothing left to allocate before it runs the program.
static std::vector<char*> argumentVector(std::vector<std::string>& argv)
{
    // The pointers lead into argv's own strings, which must stay alive and unchanged until execvp.
    // The null pointer marks the end for it.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    return args;
}

int runProgram(const std::vector<std::string>& argv, int timeoutMs)
{
    std::vector<std::string> strings = argv;
    std::vector<char*> args = argumentVector(strings);
    // Taken before the fork: in the child, getppid would already name another process if the test
    // had died in between.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        dieWithParent(parent);
        execvp(args[0], args.data());
        // _exit, unlike exit, does not flush the stdio buffers or run the exit handlers that the
        // child copied from the test.
        _exit(127);
    }
    int status = -1;
    return reap(pid, timeoutMs, status) ? status : -1;
}

bool GameProcess::makeWorkDir()
{
    std::string pattern = (fs::temp_directory_path() / "glidonaut-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return false;
    workDir = buffer.data();
    outputPath = workDir + "/output.txt";
    audioPath = workDir + "/audio.raw";
    return true;
}

void GameProcess::copyData()
{
    // This overload throws on failure, where start reports a failed link by returning false.
    fs::copy(fs::path(GLIDONAUT_SOURCE_DIR) / "data", fs::path(workDir) / "data",
             fs::copy_options::recursive);
}

bool GameProcess::start(DataFolder data)
{
    if (!makeWorkDir()) return false;
    if (data == DataFolder::Linked) {
        std::error_code error;
        fs::create_directory_symlink(fs::path(GLIDONAUT_SOURCE_DIR) / "data",
                                     fs::path(workDir) / "data", error);
        if (error) return false;
    }
    return startIn({});
}

// Standard input, output and error as the test asked for them; false when
// they cannot be set up.
static bool setUpStreams(const GameProcess& game, int brokenPipe, const std::string& terminal)
{
    // Both files are made whatever outputTo says, and O_TRUNC empties those of an earlier start in
    // the same directory.
    int out = open(game.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((game.workDir + "/errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) return false;
    if (game.outputTo == OutputTo::BrokenPipe) {
        dup2(brokenPipe, 1);
    } else if (game.outputTo == OutputTo::Terminal) {
        int t = open(terminal.c_str(), O_WRONLY | O_NOCTTY);
        if (t < 0) return false;
        dup2(t, 1);
        close(t);
    } else {
        dup2(out, 1);
    }
    dup2(err, 2);
    close(out);
    close(err);
    if (brokenPipe >= 0) close(brokenPipe);
    // Only the three standard files go to the game, as from a desktop's
    // launcher: not the job server's pipes or whatever else the test
    // runner left open, which would count against a limit of open files.
    close_range(3, ~0u, 0);
    // Closed last, since an open made while 0, 1 or 2 is free would take that number.
    if (game.closeInput) close(0);
    if (game.outputTo == OutputTo::Closed) close(1);
    if (game.closeErrors) close(2);
    return true;
}

bool GameProcess::startIn(const EnvChanges& env, std::vector<std::string> argv)
{
    if (argv.empty()) argv.push_back(GLIDONAUT_BINARY);
    std::vector<char*> args = argumentVector(argv);
    // A pipe nobody reads: its reading end is closed before the game
    // writes a line.
    int pipeEnds[2] = {-1, -1};
    if (outputTo == OutputTo::BrokenPipe && pipe(pipeEnds) != 0) return false;
    std::string terminalPath;
    if (outputTo == OutputTo::Terminal) {
        // A terminal left open by an earlier start is used again.
        if (terminal < 0) terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return false;
        terminalPath = ptsname(terminal);
    }
    pid_t parent = getpid();
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dieWithParent(parent);
        setpgid(0, 0);
        // Status 126 tells a failed setup from 127, a program that could not be executed.
        if (chdir(workDir.c_str()) != 0) _exit(126);
        if (pipeEnds[0] >= 0) close(pipeEnds[0]);
        // These are set before the loop, so that the test's own changes win over them.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", audioPath.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + workDir + "/no-session-bus").c_str(), 1);
        setenv(kMarkVariable, workDir.c_str(), 1);
        for (const auto& change : env) {
            if (change.second == kUnset)
                unsetenv(change.first.c_str());
            else
                setenv(change.first.c_str(), change.second.c_str(), 1);
        }
        if (!setUpStreams(*this, pipeEnds[1], terminalPath)) _exit(126);
        // Set after the rest of the setup, which thus runs without the limit; it stays in force
        // across execvp.
        if (addressSpaceLimit > 0) {
            rlimit limit = {(rlim_t)addressSpaceLimit, (rlim_t)addressSpaceLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        // The lookup follows chdir and the environment changes: a relative path with a slash
        // counts from workDir, and a changed PATH is the one searched.
        execvp(args[0], args.data());
        _exit(127);
    }
    // The parent's copy of the reading end must go too: while one is open, the game's writes would
    // fill the pipe instead of failing.
    if (pipeEnds[0] >= 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
    }
    // Only the fork is known to have worked; a failure in the child shows later as exit status 126
    // or 127.
    return true;
}

bool GameProcess::hasExited()
{
    if (pid <= 0) return true;
    int raw;
    if (waitpid(pid, &raw, WNOHANG) != pid) return false;
    exitStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    // Once reaped, the number may pass to another process, which kill must not hit.
    pid = -1;
    return true;
}

bool GameProcess::waitForExit(int timeoutMs)
{
    // A repeated call gives the earlier answer: true for a real status, false after a timeout,
    // which left -1.
    if (pid <= 0) return exitStatus >= 0;
    bool exited = reap(pid, timeoutMs, exitStatus);
    pid = -1;
    return exited;
}

void GameProcess::kill()
{
    // The game goes first, so that it can start nothing more while leftovers looks through /proc.
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int raw;
        while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
    }
    pid = -1;
    if (!workDir.empty())
        for (int left : leftovers()) ::kill(left, SIGKILL);
}

static std::string readProcFile(int pid, const char* name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<int> GameProcess::leftovers() const
{
    std::vector<int> found;
    if (workDir.empty()) return found;
    // Entries in environ end with a null byte. Matching one on both sides of the mark rules out a
    // longer variable name ending in it and a longer path beginning with workDir.
    std::string mark = std::string(kMarkVariable) + "=" + workDir;
    mark.push_back('\0');
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        // atoi gives 0 for names that are not numbers, such as "self", and the next line skips
        // them.
        int other = atoi(entry->d_name);
        if (other <= 0 || other == pid) continue;
        // A process that has ended but is not yet reaped has no
        // environment any more, and is not running.
        std::string environment = readProcFile(other, "environ");
        // The first entry has no null byte before it; this one lets it match like the others.
        environment.insert(environment.begin(), '\0');
        if (environment.find(std::string(1, '\0') + mark) != std::string::npos) found.push_back(other);
    }
    closedir(proc);
    return found;
}

std::string describeProcess(int pid)
{
    std::string line = readProcFile(pid, "cmdline");
    for (char& c : line)
        if (c == '\0') c = ' ';
    return std::to_string(pid) + " " + line;
}

GameProcess::~GameProcess()
{
    kill();
    if (terminal >= 0) close(terminal);
    if (!workDir.empty()) {
        // With an error code, remove_all does not throw for a failed removal, which would end the
        // test from a destructor.
        std::error_code error;
        fs::remove_all(workDir, error);
    }
}

std::string GameProcess::output() const
{
    std::ifstream in(outputPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string GameProcess::errors() const
{
    std::ifstream in(workDir + "/errors.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t GameProcess::audioBytes() const
{
    std::error_code error;
    auto size = fs::file_size(audioPath, error);
    return error ? 0 : size_t(size);
}

std::vector<int16_t> GameProcess::audioSamples(size_t fromByte) const
{
    std::ifstream in(audioPath, std::ios::binary);
    // Clearing the lowest bit keeps the reading on a sample boundary: 7 becomes 6.
    in.seekg(std::streamoff(fromByte & ~size_t(1)));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An odd byte at the end, half a sample still being written, is dropped: 5 bytes give 2
    // samples.
    std::vector<int16_t> samples(bytes.size() / 2);
    // The low byte comes first: 0x34, 0x12 give 0x1234. The uint8_t casts keep a byte of 0x80 or
    // more from spreading its sign over the other.
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = int16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    return samples;
}

int GameProcess::loudestSampleSince(size_t fromByte) const
{
    int loudest = 0;
    // Widened to int first, so that -32768 has a magnitude, 32768.
    for (int16_t s : audioSamples(fromByte)) loudest = std::max(loudest, std::abs(int(s)));
    return loudest;
}

std::vector<std::string> threadsNamed(pid_t pid, const std::string& prefix)
{
    std::vector<std::string> found;
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return found;
    while (dirent* entry = readdir(dir)) {
        std::string task = tasks + "/" + entry->d_name;
        std::ifstream comm(task + "/comm");
        std::string name;
        // Searching backwards from 0 can match only at the start. A thread that ended meanwhile
        // has no comm to read and is left out.
        if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) found.push_back(task);
    }
    closedir(dir);
    return found;
}

int countLines(const std::string& output, const std::string& prefix)
{
    // A last line without a newline counts too: "ab\nb\nabc" holds two lines that begin with "ab".
    std::istringstream in(output);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.compare(0, prefix.size(), prefix) == 0;
    return n;
}

CommandResult runCommand(const std::string& command, bool withErrors)
{
    CommandResult r;
    FILE* pipe = popen((withErrors ? command + " 2>&1" : command).c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    // Only after reading to the end: a command blocked on a full pipe would never finish, and
    // pclose waits without a limit.
    int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

std::string shellQuoted(const std::string& s)
{
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so each one closes them, adds an escaped
    // quote and opens them again: it's becomes 'it'\''s'.
    for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

