#include "platform/linux/display_check.h"

#include <SDL.h>
#include <X11/X.h>
#include <X11/Xauth.h>
#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A start of the game holds several files at once: two connections to the
// X server, the authority file, the libraries SDL opens, the sound device. With a limit this low, a display that answers the check
// below may still have been out of reach for the game's own start.
const long kDescriptorsToStart = 16;
const int kServerAnswerMs = 5000;   // for the X server's answer to the greeting

static long descriptorLimit()
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
    return (long)limit.rlim_cur;
}

static bool outOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE;
}

static std::string tooFewDescriptors(const std::string& display)
{
    return "too few file descriptors to reach display " + display + " (at most " +
           std::to_string(descriptorLimit()) + " may be open at once)";
}

// A display name as Xlib reads it: [protocol/][host]:number[.screen]. No
// host, or the host "unix", means the local socket.
class DisplayName {
public:
    std::string host;
    std::string number;
    bool local = true;

    bool read(const std::string& name)
    {
        size_t colon = name.rfind(':');
        if (colon == std::string::npos) return false;
        host = name.substr(0, colon);
        size_t slash = host.find('/');
        if (slash != std::string::npos) host = host.substr(slash + 1);
        if (!host.empty() && host[0] == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return false;
        local = host.empty() || host == "unix";
        return true;
    }
};

// Connects as Xlib does: the abstract local socket first, then the one in
// the file system; a remote host on TCP port 6000 + number. The socket, or
// -1 with errno set.
static int connectTo(const DisplayName& d, sockaddr_storage& peer)
{
    memset(&peer, 0, sizeof peer);
    if (d.local) {
        int error = 0;
        for (bool abstract : {true, false}) {
            int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return -1;
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::string path = "/tmp/.X11-unix/X" + d.number;
            memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
            socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
            if (connect(fd, (sockaddr*)&address, length) == 0) return fd;
            error = errno;
            close(fd);
        }
        errno = error;
        return -1;
    }
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string port = std::to_string(6000 + atoi(d.number.c_str()));
    if (getaddrinfo(d.host.c_str(), port.c_str(), &hints, &found) != 0) {
        errno = EHOSTUNREACH;
        return -1;
    }
    int fd = -1, error = EHOSTUNREACH;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            if (outOfDescriptors(error)) break;
            continue;
        }
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            memcpy(&peer, a->ai_addr, a->ai_addrlen);
            break;
        }
        error = errno;
        close(fd);
        fd = -1;
    }
    freeaddrinfo(found);
    if (fd < 0) errno = error;
    return fd;
}

// The key Xlib would offer the server: the authority file's entry for this
// host and display. A local or loopback connection is filed under the
// machine's own name.
static Xauth* keyFor(const DisplayName& d, const sockaddr_storage& peer)
{
    char name[] = "MIT-MAGIC-COOKIE-1";
    char* names[] = {name};
    int lengths[] = {(int)strlen(name)};
    unsigned short family = FamilyLocal;
    std::string address;
    if (peer.ss_family == AF_INET) {
        const in_addr& a = ((const sockaddr_in&)peer).sin_addr;
        if (ntohl(a.s_addr) >> 24 != 127) {
            family = FamilyInternet;
            address.assign((const char*)&a, 4);
        }
    } else if (peer.ss_family == AF_INET6) {
        const in6_addr& a = ((const sockaddr_in6&)peer).sin6_addr;
        if (!IN6_IS_ADDR_LOOPBACK(&a)) {
            family = FamilyInternet6;
            address.assign((const char*)&a, 16);
        }
    }
    if (family == FamilyLocal) {
        char host[256] = "";
        gethostname(host, sizeof host - 1);
        address = host;
    }
    return XauGetBestAuthByAddr(family, (unsigned short)address.size(), address.data(),
                                (unsigned short)d.number.size(), d.number.data(), 1, names, lengths);
}

static bool readFully(int fd, char* data, size_t size)
{
    while (size > 0) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, kServerAnswerMs) <= 0) return false;
        ssize_t n = read(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= (size_t)n;
    }
    return true;
}

static void appendPadded(std::string& out, const char* data, size_t size)
{
    out.append(data, size);
    out.append((4 - size % 4) % 4, '\0');
}

// The greeting of the X protocol with the key, if any: true and the
// server's own reason when it refuses the connection, false when it
// accepts or the exchange breaks off.
static bool refusedBy(int fd, const Xauth* key, std::string& reason)
{
    unsigned short nameLength = key ? key->name_length : 0, dataLength = key ? key->data_length : 0;
    char head[12] = {'l', 0, 11, 0, 0, 0, (char)(nameLength & 0xff), (char)(nameLength >> 8),
                     (char)(dataLength & 0xff), (char)(dataLength >> 8), 0, 0};
    std::string greeting(head, sizeof head);
    if (key) {
        appendPadded(greeting, key->name, nameLength);
        appendPadded(greeting, key->data, dataLength);
    }
    if (write(fd, greeting.data(), greeting.size()) != (ssize_t)greeting.size()) return false;

    // 0: failed, with the reason's length in the second byte; 2: further
    // authentication wanted, the whole rest being the reason; 1: accepted.
    unsigned char answer[8];
    if (!readFully(fd, (char*)answer, sizeof answer) || answer[0] == 1) return false;
    size_t rest = size_t(answer[6] | answer[7] << 8) * 4;
    std::string text(rest, '\0');
    if (!readFully(fd, &text[0], rest)) return false;
    if (answer[0] == 0) text.resize(answer[1] < rest ? answer[1] : rest);
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    reason = text.empty() ? "no reason given" : text;
    return true;
}

std::string explainUnusableDisplay()
{
    const char* variable = getenv("DISPLAY");
    if (!variable || !*variable) return "";
    std::string display = variable;
    DisplayName d;
    if (!d.read(display)) return "the display name \"" + display + "\" cannot be read";

    sockaddr_storage peer;
    int fd = connectTo(d, peer);
    if (fd < 0) {
        if (outOfDescriptors(errno)) return tooFewDescriptors(display);
        return "no X server answers on display " + display + " (" + strerror(errno) + ")";
    }

    // Whether the authority file can be read at all, for the message; the
    // key itself is looked up as Xlib does.
    const char* file = XauFileName();
    std::string authority = file ? file : "";
    int readable = authority.empty() ? -1 : open(authority.c_str(), O_RDONLY | O_CLOEXEC);
    int fileError = errno;
    if (readable >= 0) close(readable);
    if (readable < 0 && outOfDescriptors(fileError)) {
        close(fd);
        return tooFewDescriptors(display);
    }
    // The file is read once more for the key, and another thread of the
    // game may have taken the last free descriptor meanwhile.
    errno = 0;
    Xauth* key = readable >= 0 ? keyFor(d, peer) : nullptr;
    if (!key && outOfDescriptors(errno)) {
        close(fd);
        return tooFewDescriptors(display);
    }
    std::string reason;
    bool refused = refusedBy(fd, key, reason);
    close(fd);
    std::string keyNote;
    if (authority.empty())
        keyNote = "no authority file is named";
    else if (readable < 0)
        keyNote = "the authority file " + authority + " cannot be read: " + strerror(fileError);
    else if (!key)
        keyNote = "no key for this display in " + authority;
    else
        keyNote = "with the key from " + authority;
    if (key) XauDisposeAuth(key);
    if (refused)
        return "the X server of display " + display + " refused the connection: " + reason + " (" +
               keyNote + ")";

    long limit = descriptorLimit();
    if (limit >= 0 && limit <= kDescriptorsToStart) return tooFewDescriptors(display);
    return "";
}

std::string displayTried()
{
    const char* x11 = getenv("DISPLAY");
    if (x11 && *x11) return std::string("tried display ") + x11;
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) return std::string("tried Wayland display ") + wayland;
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

static bool onHiddenVideoDriver(std::string& driverName)
{
    char name[32] = "";
    SDL_VideoDriverName(name, sizeof name);
    driverName = name;
    return strcmp(name, "offscreen") == 0 || strcmp(name, "dummy") == 0;
}

std::string whyNothingShows()
{
    std::string name;
    if (!onHiddenVideoDriver(name)) return "";
    std::string cause = explainUnusableDisplay();
    if (!cause.empty()) return cause;
    return "SDL has only its " + name + " video driver, which shows nothing; " + displayTried();
}
