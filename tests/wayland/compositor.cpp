/*
 * Runs sway as a child process in a fresh temporary folder and clears both away afterwards.
 * start() writes the configuration, forks, and polls the runtime folder until a socket appears,
 * the child ends or the time is up. pid and dir record what there is to undo, so stop() also works
 * after a start that failed halfway. useInThisProcess() needs the socket name that start() finds,
 * and has to run before the clients that should inherit the environment.
 */
#include "compositor.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "process.h"

namespace fs = std::filesystem;

static std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

static std::string findSocket(const std::string& dir)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        std::string name = entry.path().filename().string();
        // Beside a socket such as wayland-1 lies its lock file wayland-1.lock, which the dot rules
        // out.
        if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos &&
            entry.is_socket(error))
            return name;
    }
    return "";
}

bool SwayDesktop::start(int width, int height, const char* background, std::string& reason)
{
    std::string pattern = (fs::temp_directory_path() / "glidonaut-wayland-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        reason = "cannot make a folder";
        return false;
    }
    dir = pattern;
    // mkdtemp makes the folder for its owner alone, but "nobody" must pass through it to reach the
    // configuration and the runtime folder.
    chmod(dir.c_str(), 0755);
    runtimeDir = dir + "/run";
    mkdir(runtimeDir.c_str(), 0700);

    uid_t uid = getuid();
    gid_t gid = getgid();
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            reason = "running as root, and there is no user \"nobody\" to run sway as";
            return false;
        }
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        if (chown(runtimeDir.c_str(), uid, gid) != 0) {
            reason = "cannot give the runtime folder to \"nobody\"";
            return false;
        }
    }

    std::string config = dir + "/sway.conf";
    std::ofstream(config) << "output * mode " << width << "x" << height << " bg " << background
                          << " solid_color\n"
                             "default_border none\n"
                             "default_floating_border none\n"
                             "for_window [title=\".*\"] floating enable, move position center\n"
                             "xwayland disable\n";
    // The umask may have withheld read permission, which sway needs when it runs as "nobody".
    chmod(config.c_str(), 0644);
    std::string logPath = dir + "/sway.log";

    // Taken before the fork, as getpid() in the child would give the child's own id.
    pid_t parent = getpid();
    pid = fork();
    if (pid < 0) {
        reason = "cannot fork";
        return false;
    }
    if (pid == 0) {
        // Opened before the change of user, because "nobody" may not create files in this folder.
        int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        // The groups go first: after setuid() the process no longer has the right to change them.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
        // Set after the change of user, which clears it.
        dieWithParent(parent);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("WAYLAND_SOCKET");
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
        setenv("WLR_BACKENDS", "headless", 1);
        setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
        setenv("WLR_RENDERER", "pixman", 1);
        execlp("sway", "sway", "-c", config.c_str(), (char*)nullptr);
        // Reached only when sway cannot be run; the parent then notices that the child has ended.
        _exit(127);
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < deadline) {
        socketName = findSocket(runtimeDir);
        if (!socketName.empty()) return true;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // The child has been reaped and its id may be reused, so stop() must not signal it.
            pid = -1;
            log = readAll(logPath);
            reason = "sway ended at start-up:\n" + log;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Here pid stays set, so the sway that is still running is ended by stop().
    log = readAll(logPath);
    reason = "sway made no socket:\n" + log;
    return false;
}

void SwayDesktop::stop()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status;
        bool reaped = false;
        // SIGTERM gets about 2 seconds, 200 rounds of 10 ms, before SIGKILL follows.
        for (int i = 0; i < 200 && !reaped; i++) {
            reaped = waitpid(pid, &status, WNOHANG) == pid;
            if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!reaped) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid = -1;
    }
    if (!dir.empty()) {
        // Read once sway has ended, so that its last lines are included, and before the folder
        // goes.
        log = readAll(dir + "/sway.log");
        std::error_code error;
        fs::remove_all(dir, error);
        // With dir empty and pid at -1, a further stop() from the destructor does nothing.
        dir.clear();
    }
}

void SwayDesktop::useInThisProcess() const
{
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    setenv("WAYLAND_DISPLAY", socketName.c_str(), 1);
}
