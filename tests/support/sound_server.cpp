#include "sound_server.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "process.h"
#include "waiting.h"

namespace fs = std::filesystem;

bool SoundServer::installed()
{
    return runProgram({"sh", "-c", "command -v pulseaudio >/dev/null && command -v pactl >/dev/null"}, 10000) == 0;
}

// The state letter of /proc/PID/stat, after the command in parentheses.
static char processState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}


// Its home, configuration and runtime folders are all its own, it loads no
// configuration file (-n) but a null sink and its socket, lets any local
// client in, and stays up when idle. It is kept off every session bus and
// display.
bool SoundServer::start()
{
    std::string pattern = (fs::temp_directory_path() / "glidonaut-sound-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return false;
    folder = buffer.data();
    std::string socket = folder + "/native";
    address = "unix:" + socket;

    std::vector<std::string> args = {
        "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
        "--use-pid-file=no", "--log-target=stderr", "-L", "module-null-sink", "-L",
        "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string log = folder + "/log.txt";

    pid_t parent = getpid();
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dieWithParent(parent);
        // A session of its own: the signals that the kernel and terminals
        // send a whole process group (SIGCONT to a group left without a
        // parent outside it, a Ctrl+Z) would let a stopped server go on.
        setsid();
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", folder.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
        unsetenv("DISPLAY");
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_RDONLY);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (null >= 0) dup2(null, 0);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    std::string ask = "pactl -s " + shellQuoted(address) + " info >/dev/null 2>&1";
    bool ended = false;
    bool up = pollUntil([&] {
        if (waitpid(pid, nullptr, WNOHANG) == pid) ended = true;
        return ended || runProgram({"sh", "-c", ask}, 10000) == 0;
    }, 20000, 50);
    if (ended) pid = -1;
    if (up && !ended) return true;
    fprintf(stderr, "pulseaudio did not come up; its log:\n");
    std::ifstream in(log);
    fprintf(stderr, "%s\n", std::string((std::istreambuf_iterator<char>(in)), {}).c_str());
    stop();
    return false;
}

bool SoundServer::freeze()
{
    if (pid <= 0 || ::kill(pid, SIGSTOP) != 0) return false;
    return pollUntil([&] { return isFrozen(); }, 10000, 5);
}

bool SoundServer::isFrozen() const
{
    return pid > 0 && processState(pid) == 'T';
}

void SoundServer::thaw()
{
    if (pid > 0) ::kill(pid, SIGCONT);
}

int SoundServer::playbackStreams() const
{
    if (pid <= 0) return -1;
    std::string count = folder + "/streams.txt";
    std::string command = "pactl -s " + shellQuoted(address) + " list short sink-inputs | wc -l > " +
                          shellQuoted(count);
    if (runProgram({"sh", "-c", command}, 10000) != 0) return -1;
    std::ifstream in(count);
    int n = -1;
    in >> n;
    return n;
}

void SoundServer::stop()
{
    if (pid > 0) {
        ::kill(pid, SIGCONT);
        ::kill(pid, SIGTERM);
        int status;
        bool ended = pollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000, 10);
        if (!ended) {
            ::kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    pid = -1;
    if (!folder.empty()) {
        std::error_code error;
        fs::remove_all(folder, error);
        folder.clear();
    }
}
