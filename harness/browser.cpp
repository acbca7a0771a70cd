/*
 * Runs the Node driver as a child process and talks to it over two pipes, one line of JSON for
 * each command and one for each reply. start forks the driver and waits for its first line, which
 * carries the address served; after that the page methods build a command and pass it through
 * call, which writes it, takes the reply from readLine and leaves either a value or a reason in
 * error. Pictures travel through temporary files rather than the pipe. stop asks the driver to
 * close, and uses signals only when it does not end.
 */
#include "browser.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "waiting.h"

const char* const kWebFolder = GLIDONAUT_WEB_FOLDER;
// A missing element gives false. An element with display none has no client rectangles, but one
// with visibility hidden still has them, hence the separate style test.
const char* const kQuestionShown =
    "(() => { const q = document.getElementById('question');"
    " return !!q && q.getClientRects().length > 0 && getComputedStyle(q).visibility !== 'hidden'; })()";

namespace fs = std::filesystem;

bool BrowserPage::start(const std::string& webFolder, bool isolated)
{
    fs::path driver = fs::path(GLIDONAUT_SOURCE_DIR) / "harness/driver.mjs";
    if (!fs::exists(driver.parent_path() / "node_modules/puppeteer-core")) {
        error = "puppeteer-core is not installed in harness/: run scripts/install-deps.sh (make deps)";
        return false;
    }
    // The game may sit in a sub-folder of the folder served.
    bool found = false;
    if (fs::is_directory(webFolder))
        for (const auto& entry : fs::recursive_directory_iterator(webFolder))
            found = found || entry.path().filename() == "index.html";
    if (!found) {
        error = "no browser game in " + webFolder + ": run make web";
        return false;
    }
    // Close-on-exec keeps the pipe ends themselves out of node. The copies dup2 makes on
    // descriptors 0 and 1 do not carry the flag, so the driver holds just those two, and closing
    // toDriver here really ends its input.
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        error = "no pipes for the driver";
        return false;
    }
    // argv needs writable char pointers, so each argument is a named string that lives until
    // execvp.
    std::string node = "node", script = driver.string(), folder = webFolder, isolation = "--isolated",
                firefoxSwitch = "--firefox";
    pid_t parent = getpid();
    pid = fork();
    if (pid < 0) {
        error = "cannot fork";
        return false;
    }
    if (pid == 0) {
        // Puppeteer closes its browser on SIGTERM: the driver gets one when
        // the test process dies, however it dies.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died between fork and prctl, in which case no signal would ever
        // come; a changed parent id shows it.
        if (getppid() != parent) _exit(1);
        // Headless Chromium draws into no display; a display in the
        // environment (a benchmark's stopped Xvfb, a desktop's) only keeps
        // its page from getting animation frames. Firefox's window goes
        // to the X display, never to a Wayland one.
        if (engine == Chromium) unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        dup2(in[0], 0);
        dup2(out[1], 1);
        std::vector<char*> argv = {node.data(), script.data(), folder.data()};
        if (isolated) argv.push_back(isolation.data());
        for (std::string& flag : driverFlags) argv.push_back(flag.data());
        if (engine == Firefox) argv.push_back(firefoxSwitch.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        fprintf(stderr, "cannot run node: %s\n", strerror(errno));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toDriver = in[1];
    fromDriver = out[0];
    // A write to a driver that has ended would otherwise kill this whole process; ignored, the
    // signal becomes a failed write that call reports.
    signal(SIGPIPE, SIG_IGN);

    // The driver says where it serves once the browser is up.
    std::string line;
    if (!readLine(line, 180000)) {
        error = "the browser driver said nothing: " + error;
        return false;
    }
    // With exceptions switched off, text that is not JSON comes back as a discarded value, and the
    // raw line then serves as the error.
    nlohmann::json reply = nlohmann::json::parse(line, nullptr, false);
    if (reply.is_discarded() || !reply.value("ok", false)) {
        error = reply.is_discarded() ? line : reply.value("error", line);
        return false;
    }
    origin = reply["value"].get<std::string>();
    return true;
}

// Takes one line out of pending, reading more from the pipe only while no full line is there. A
// read may bring part of a line or several lines; what follows the first newline stays in pending
// for the next call. The deadline is fixed at the start, so partial data does not extend it.
bool BrowserPage::readLine(std::string& line, int timeoutMs)
{
    long long end = nowMs() + timeoutMs;
    while (true) {
        size_t newline = pending.find('\n');
        if (newline != std::string::npos) {
            line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            return true;
        }
        long long left = end - nowMs();
        if (left <= 0) {
            error = "no answer from the browser driver within " + std::to_string(timeoutMs) + " ms";
            return false;
        }
        pollfd p{fromDriver, POLLIN, 0};
        int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        // A timeout or a failed poll goes back to the top, where the deadline decides.
        if (ready <= 0) continue;
        char buffer[65536];
        ssize_t n = read(fromDriver, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "the browser driver ended";
            return false;
        }
        pending.append(buffer, size_t(n));
    }
}

// Commands and replies are matched by order alone: each command written is followed by reading one
// line. A null result can be a failure or a real null from the page, so callers look at error,
// which is emptied on success.
nlohmann::json BrowserPage::call(const nlohmann::json& command, int timeoutMs)
{
    if (toDriver < 0) {
        error = "the browser is not running";
        return nullptr;
    }
    // dump without an indent writes no raw line breaks and escapes those inside strings, so the
    // newline added here is the only one and marks the command's end.
    std::string text = command.dump() + "\n";
    // A pipe may take just part of a long command, so the rest is written from where the last
    // write stopped.
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(toDriver, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "the browser driver is gone";
            return nullptr;
        }
        done += size_t(n);
    }
    std::string line;
    if (!readLine(line, timeoutMs)) return nullptr;
    nlohmann::json reply = nlohmann::json::parse(line, nullptr, false);
    if (reply.is_discarded()) {
        error = "the driver said: " + line;
        return nullptr;
    }
    if (!reply.value("ok", false)) {
        error = command.value("cmd", "") + ": " + reply.value("error", std::string("failed"));
        return nullptr;
    }
    error.clear();
    return reply["value"];
}

bool BrowserPage::open(const std::string& pathAndQuery, const nlohmann::json& window)
{
    // The window's settings are copied first, so cmd and path win over fields of the same name.
    nlohmann::json command = window;
    command["cmd"] = "open";
    command["path"] = pathAndQuery;
    call(command);
    return error.empty();
}

nlohmann::json BrowserPage::eval(const std::string& expression)
{
    return call({{"cmd", "eval"}, {"expr", expression}});
}

bool BrowserPage::waitFor(const std::string& expression, int timeoutMs)
{
    // The driver gets the time limit itself, and this end waits 60 s longer so that the driver's
    // own answer about a timeout can still arrive: for 5000 ms it waits up to 65000.
    call({{"cmd", "waitFor"}, {"expr", expression}, {"timeoutMs", timeoutMs}}, timeoutMs + 60000);
    return error.empty();
}

bool BrowserPage::click(const std::string& selector, int count, const std::string& button)
{
    call({{"cmd", "click"}, {"selector", selector}, {"count", count}, {"button", button}});
    return error.empty();
}

bool BrowserPage::clickAt(int x, int y, const std::string& button, int holdMs)
{
    call({{"cmd", "clickAt"}, {"x", x}, {"y", y}, {"button", button}, {"holdMs", holdMs}});
    return error.empty();
}

bool BrowserPage::press(const std::string& keysym, int holdMs)
{
    call({{"cmd", "key"}, {"key", keysym}, {"holdMs", holdMs}});
    return error.empty();
}

bool BrowserPage::tap(const std::string& selector, int holdMs)
{
    call({{"cmd", "tap"}, {"selector", selector}, {"holdMs", holdMs}});
    return error.empty();
}

bool BrowserPage::tapAt(int x, int y, int holdMs)
{
    // The same command as tap, with a point in place of the selector.
    call({{"cmd", "tap"}, {"x", x}, {"y", y}, {"holdMs", holdMs}});
    return error.empty();
}

// mkstemp creates the file just to reserve a unique name; the driver is given that name and
// readPpm loads what is there. The file is removed whether or not that worked.
Snapshot BrowserPage::canvas(bool devicePixels, bool own)
{
    Snapshot s;
    char name[] = "/tmp/glidonaut-canvas-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return s;
    close(fd);
    call({{"cmd", "shot"}, {"file", name}, {"devicePixels", devicePixels}, {"own", own}});
    if (error.empty() && !s.readPpm(name)) error = "the canvas picture could not be read";
    unlink(name);
    return s;
}

Snapshot BrowserPage::element(const std::string& selector)
{
    Snapshot s;
    char name[] = "/tmp/glidonaut-element-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return s;
    close(fd);
    call({{"cmd", "shot"}, {"file", name}, {"selector", selector}});
    if (error.empty() && !s.readPpm(name)) error = "the element's picture could not be read";
    unlink(name);
    return s;
}

std::vector<std::string> BrowserPage::problems()
{
    std::vector<std::string> list;
    nlohmann::json value = call({{"cmd", "problems"}});
    // A failed reading is returned as a problem itself, so it cannot pass for a page without any.
    if (!value.is_array()) return {"the page's problems could not be read: " + error};
    for (const auto& item : value) list.push_back(item.get<std::string>());
    return list;
}

void BrowserPage::stop()
{
    if (pid <= 0) return;
    call({{"cmd", "close"}}, 60000);
    // This must come after the close command, which still needs the pipe. With toDriver at -1, a
    // later call fails at once.
    if (toDriver >= 0) close(toDriver);
    toDriver = -1;
    int status;
    // waitpid with WNOHANG both asks whether the driver has ended and reaps it when it has.
    bool ended = pollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30000, 50);
    if (!ended) {
        // SIGTERM first: the driver then closes its browser.
        kill(pid, SIGTERM);
        if (!pollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000, 50)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    if (fromDriver >= 0) close(fromDriver);
    fromDriver = -1;
    // A further stop, such as the destructor's, then returns at once.
    pid = -1;
}
