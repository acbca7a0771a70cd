// The game as a Debian user gets it: the package `make package` builds,
// checked by lintian, with the files and dependencies it declares, and,
// when the tests run as root, installed with apt, started from a home
// folder through the launcher on the PATH, and purged without a trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "fixture.h"

namespace fs = std::filesystem;

namespace {

const char* const kPackage = "glidonaut";
const char* const kCompatDir = GLIDONAUT_SDL_COMPAT_DIR;

// Every file the package holds, apart from its folders.
std::set<std::string> expectedFiles()
{
    std::set<std::string> files = {
        "usr/games/glidonaut",
        "usr/libexec/glidonaut/glidonaut",
        "usr/share/games/glidonaut/data/icon.bmp",
        "usr/share/games/glidonaut/data/collect.ogg",
        "usr/share/games/glidonaut/data/jump.ogg",
        "usr/share/games/glidonaut/data/jump2.ogg",
        "usr/share/applications/glidonaut.desktop",
        "usr/share/icons/hicolor/scalable/apps/glidonaut.svg",
        "usr/share/metainfo/" GLIDONAUT_APPSTREAM_ID ".metainfo.xml",
        "usr/share/man/man6/glidonaut.6.gz",
        "usr/share/doc/glidonaut/copyright",
        "usr/share/doc/glidonaut/changelog.gz",
        "usr/share/lintian/overrides/glidonaut",
    };
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        files.insert("usr/share/icons/hicolor/" + std::to_string(size) + "x" +
                     std::to_string(size) + "/apps/glidonaut.png");
    return files;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shellQuoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Result {
    int status = -1;      // the exit status, or -1 when the command did not end normally
    std::string output;   // standard output and standard error together
};

// Runs a shell command to its end; commands here are packaging tools, each
// of which ends on its own.
Result run(const std::string& command)
{
    Result r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// A Depends field as its groups of alternatives, each alternative reduced
// to the package name.
std::vector<std::vector<std::string>> dependencyGroups(const std::string& field)
{
    std::vector<std::vector<std::string>> groups;
    std::stringstream all(field);
    std::string group;
    while (std::getline(all, group, ',')) {
        std::vector<std::string> names;
        std::stringstream alternatives(group);
        std::string alternative;
        while (std::getline(alternatives, alternative, '|')) {
            std::string name = trim(alternative);
            name = name.substr(0, name.find_first_of(" (:"));
            names.push_back(name);
        }
        groups.push_back(names);
    }
    return groups;
}

struct Png {
    int width = 0, height = 0, colourType = -1;
    std::vector<uint8_t> rgba;   // filled for 8-bit RGBA pictures without interlace

    int alpha(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
};

// Reads an 8-bit RGBA PNG as the icon script writes it: every row with
// its filter byte, the filters undone.
Png readPng(const std::string& data)
{
    Png png;
    if (data.size() < 33 || data.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return png;
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(data[at])) << 24) | (uint32_t(uint8_t(data[at + 1])) << 16) |
               (uint32_t(uint8_t(data[at + 2])) << 8) | uint32_t(uint8_t(data[at + 3]));
    };
    std::string compressed;
    for (size_t at = 8; at + 8 <= data.size();) {
        uint32_t length = be32(at);
        std::string kind = data.substr(at + 4, 4);
        if (kind == "IHDR") {
            png.width = int(be32(at + 8));
            png.height = int(be32(at + 12));
            png.colourType = uint8_t(data[at + 17]);
            if (uint8_t(data[at + 16]) != 8 || data[at + 20] != 0) return png;
        }
        if (kind == "IDAT") compressed += data.substr(at + 8, length);
        at += 12 + length;
    }
    if (png.colourType != 6) return png;
    size_t stride = size_t(png.width) * 4;
    std::vector<uint8_t> raw((stride + 1) * png.height);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                   compressed.size()) != Z_OK || size != raw.size())
        return png;
    png.rgba.assign(stride * png.height, 0);
    for (int y = 0; y < png.height; y++) {
        const uint8_t* in = &raw[y * (stride + 1)];
        uint8_t* out = &png.rgba[y * stride];
        const uint8_t* up = y > 0 ? out - stride : nullptr;
        for (size_t i = 0; i < stride; i++) {
            int a = i >= 4 ? out[i - 4] : 0, b = up ? up[i] : 0, c = up && i >= 4 ? up[i - 4] : 0;
            int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            int predictor[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            if (in[0] > 4) return Png();
            out[i] = uint8_t(in[1 + i] + predictor[in[0]]);
        }
    }
    return png;
}

// The file the loader would take the library from for the program, as it
// lists it without running the program.
std::string loadedFrom(const std::string& program, const std::string& library)
{
    Result r = run("LD_TRACE_LOADED_OBJECTS=1 " + shellQuoted(program));
    for (const std::string& line : lines(r.output)) {
        std::string l = trim(line);
        if (l.rfind(library + " => ", 0) == 0) return l.substr(library.size() + 4);
    }
    return "(not listed) " + r.output;
}

class Package : public HostileWindowTest {
protected:
    fs::path deb;
    fs::path workDir;

    void SetUp() override
    {
        ASSERT_TRUE(game.makeWorkDir());
        workDir = game.workDir;
        buildPackage();
    }

    // `make package` in the tests' own build folder: its package build is
    // built or brought up to date and packed again.
    void buildPackage()
    {
        // A make that runs the tests must not hand its job slots down.
        Result r = run("env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C " +
                       shellQuoted(GLIDONAUT_SOURCE_DIR) + " package BUILD_DIR=" +
                       shellQuoted(GLIDONAUT_BUILD_DIR));
        ASSERT_EQ(r.status, 0) << r.output;
        Result arch = run("dpkg --print-architecture");
        ASSERT_EQ(arch.status, 0) << arch.output;
        deb = fs::path(GLIDONAUT_BUILD_DIR) /
              (std::string(kPackage) + "_" GLIDONAUT_VERSION "_" + trim(lines(arch.output)[0]) + ".deb");
        ASSERT_TRUE(fs::is_regular_file(deb)) << "no " << deb << " after make package:\n" << r.output;
    }

    std::string field(const std::string& name)
    {
        Result r = run("dpkg-deb --field " + shellQuoted(deb.string()) + " " + name);
        EXPECT_EQ(r.status, 0) << r.output;
        return trim(r.output.substr(0, r.output.find_last_not_of('\n') + 1));
    }

    // The package's entries, without the leading "./" and trailing "/";
    // folders apart from other files.
    void listing(std::set<std::string>& files, std::set<std::string>& folders)
    {
        Result r = run("dpkg-deb --contents " + shellQuoted(deb.string()));
        ASSERT_EQ(r.status, 0) << r.output;
        for (const std::string& line : lines(r.output)) {
            size_t at = line.find(" ./");
            if (at == std::string::npos) continue;
            std::string path = line.substr(at + 3);
            path = path.substr(0, path.find(" -> "));
            if (path.empty()) continue;
            if (path.back() == '/')
                folders.insert(path.substr(0, path.size() - 1));
            else
                files.insert(path);
        }
    }
};

// Named and filed as Debian games are. The game runs on sdl12-compat,
// never on the classic SDL 1.2, so the dependency names the compat library
// alone, with no alternative apt could pick instead; the fonts are named
// too, since no tool finds them.
TEST_F(Package, DeclaresTheCompatSdlAndTheFonts)
{
    EXPECT_EQ(field("Package"), kPackage);
    EXPECT_EQ(field("Version"), GLIDONAUT_VERSION);
    EXPECT_EQ(field("Section"), "games");
    EXPECT_NE(field("Maintainer").find('<'), std::string::npos);
    EXPECT_FALSE(field("Description").empty());

    std::string depends = field("Depends");
    auto groups = dependencyGroups(depends);
    auto hasAlone = [&](const std::string& name) {
        return std::any_of(groups.begin(), groups.end(), [&](const std::vector<std::string>& g) {
            return g.size() == 1 && g[0] == name;
        });
    };
    for (const char* needed : {"libsdl1.2-compat", "libsdl-mixer1.2", "libc6", "fonts-wine",
                               "fonts-dejavu-core"})
        EXPECT_TRUE(hasAlone(needed)) << needed << " is not a dependency of its own in: " << depends;
    for (const auto& g : groups)
        for (const std::string& name : g)
            for (const char* refused : {"libsdl1.2debian", "libsdl1.2-compat-shim", "libsdl1.2"})
                EXPECT_NE(name, refused) << depends;
}

// Errors and warnings are faults of the package. The one error overridden
// is the run path, and the overrides file says why; lintian counts it
// again when asked to show it.
TEST_F(Package, PassesLintian)
{
    Result r = run("lintian --pedantic --display-info " + shellQuoted(deb.string()));
    EXPECT_EQ(r.status, 0) << r.output;
    for (const std::string& line : lines(r.output)) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
        EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
    }

    Result shown = run("lintian --show-overrides " + shellQuoted(deb.string()));
    std::vector<std::string> overridden;
    for (const std::string& line : lines(shown.output))
        if (line.rfind("O: ", 0) == 0) overridden.push_back(line);
    ASSERT_EQ(overridden.size(), 1u) << shown.output;
    EXPECT_EQ(overridden[0], std::string("O: glidonaut: custom-library-search-path RUNPATH ") + kCompatDir +
                                 " [usr/libexec/glidonaut/glidonaut]");
}

// Exactly the game's files in Debian's layout for games; a stripped program
// whose run path makes the loader take sdl12-compat; icons that are
// transparent around the picture; metadata the freedesktop tools accept.
TEST_F(Package, HoldsTheGameInTheGamesLayout)
{
    std::set<std::string> files, folders;
    listing(files, folders);
    EXPECT_EQ(files, expectedFiles());

    fs::path root = workDir / "root";
    Result x = run("dpkg-deb --extract " + shellQuoted(deb.string()) + " " + shellQuoted(root.string()));
    ASSERT_EQ(x.status, 0) << x.output;

    for (const char* f : {"icon.bmp", "collect.ogg", "jump.ogg", "jump2.ogg"})
        EXPECT_EQ(readFile(root / "usr/share/games/glidonaut/data" / f),
                  readFile(fs::path(GLIDONAUT_SOURCE_DIR) / "data" / f))
            << f;

    std::string program = (root / "usr/libexec/glidonaut/glidonaut").string();
    Result sections = run("readelf --section-headers --wide " + shellQuoted(program));
    ASSERT_EQ(sections.status, 0) << sections.output;
    for (const char* section : {" .symtab ", " .debug_info ", " .comment "})
        EXPECT_EQ(sections.output.find(section), std::string::npos) << section << " left in the program";
    Result dynamic = run("readelf --dynamic " + shellQuoted(program));
    EXPECT_NE(dynamic.output.find(std::string("Library runpath: [") + kCompatDir + "]"), std::string::npos)
        << dynamic.output;
    // The built program, without the run path, gets SDL from the common
    // folder, where the classic library would be; the packaged one from the
    // compat folder.
    EXPECT_EQ(loadedFrom(program, "libSDL-1.2.so.0").rfind(std::string(kCompatDir) + "/libSDL-1.2.so.0 ", 0),
              0u);
    EXPECT_NE(loadedFrom(GLIDONAUT_BINARY, "libSDL-1.2.so.0").rfind(std::string(kCompatDir) + "/", 0), 0u);

    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        Png icon = readPng(readFile(root / "usr/share/icons/hicolor" / folder / "apps/glidonaut.png"));
        ASSERT_EQ(icon.colourType, 6) << "not an RGBA PNG";
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_FALSE(icon.rgba.empty()) << "cannot read the pixels";
        // The corners are background; the disc is solid, a little above the
        // middle.
        EXPECT_EQ(icon.alpha(0, 0), 0);
        EXPECT_EQ(icon.alpha(size - 1, 0), 0);
        EXPECT_EQ(icon.alpha(size / 2, size * 12 / 32), 255);
    }
    std::string svg = readFile(root / "usr/share/icons/hicolor/scalable/apps/glidonaut.svg");
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos) << svg;

    Result tree = run("appstreamcli validate-tree --no-net --pedantic " + shellQuoted(root.string()));
    EXPECT_EQ(tree.status, 0) << tree.output;
    for (const std::string& line : lines(tree.output))
        for (const char* kind : {"E: ", "W: ", "I: ", "P: "}) EXPECT_NE(line.rfind(kind, 0), 0u) << line;

    fs::path changelogPath = root / "usr/share/doc/glidonaut/changelog.gz";
    std::string changelog = run("zcat " + shellQuoted(changelogPath.string())).output;
    EXPECT_EQ(changelog.rfind("glidonaut (" GLIDONAUT_VERSION ") ", 0), 0u) << changelog;
    Result page = run("zcat " + shellQuoted((root / "usr/share/man/man6/glidonaut.6.gz").string()));
    for (const char* section : {".SH NAME", ".SH CONTROLS", ".SH FILES", ".SH \"EXIT STATUS\""})
        EXPECT_NE(page.output.find(section), std::string::npos) << section;
}

// Installing changes the whole machine, so this test holds a lock that
// every copy of it takes, in this build or any other, and leaves a marker
// while its package is installed: a run that was killed half way leaves the
// marker, and the next run purges what it left. A package installed by
// someone else is left alone.
class InstalledPackage : public Package {
protected:
    const fs::path lockPath = "/var/lock/glidonaut-package-test.lock";
    const fs::path markerPath = "/var/lib/glidonaut-package-test.installed";
    int lock = -1;
    bool ours = false;

    static bool installed()
    {
        return run(std::string("dpkg-query --show --showformat='${Status}' ") + kPackage).output ==
               "install ok installed";
    }

    static Result apt(const std::string& arguments)
    {
        return run("DEBIAN_FRONTEND=noninteractive apt-get --yes --quiet -o DPkg::Lock::Timeout=600 " +
                   arguments);
    }

    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "Installing the package needs root: run the tests as root to install, "
                            "start and purge it for real.";
        lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0) << "cannot open " << lockPath;
        ASSERT_EQ(flock(lock, LOCK_EX), 0);
        if (installed()) {
            if (!fs::exists(markerPath))
                GTEST_SKIP() << kPackage << " is installed on this machine already; this test "
                             << "installs and purges a copy of its own only where none is installed.";
            Result left = apt(std::string("purge ") + kPackage);
            ASSERT_EQ(left.status, 0) << "cannot purge the copy an earlier run left:\n" << left.output;
        }
        fs::remove(markerPath);
        Package::SetUp();
    }

    void install()
    {
        std::ofstream(markerPath) << "installed by the package test\n";
        ours = true;
        Result r = apt("install --no-install-recommends " + shellQuoted(fs::absolute(deb).string()));
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_TRUE(installed());
    }

    Result purge()
    {
        Result r = apt(std::string("purge ") + kPackage);
        if (r.status == 0 && !installed()) {
            fs::remove(markerPath);
            ours = false;
        }
        return r;
    }

    void TearDown() override
    {
        Package::TearDown();
        if (ours) {
            Result r = purge();
            EXPECT_EQ(r.status, 0) << "the package could not be purged after the test:\n" << r.output;
        }
        if (lock >= 0) close(lock);
    }
};

TEST_F(InstalledPackage, RunsFromHomeAndPurgesWithoutATrace)
{
    std::set<std::string> files, folders;
    listing(files, folders);
    std::set<std::string> foldersBefore;
    for (const std::string& f : folders)
        if (fs::exists("/" + f)) foldersBefore.insert(f);

    install();
    if (HasFatalFailure()) return;
    for (const std::string& f : files) EXPECT_TRUE(fs::exists("/" + f)) << "/" << f;

    Result entry = run("desktop-file-validate /usr/share/applications/glidonaut.desktop");
    EXPECT_EQ(entry.status, 0) << entry.output;
    EXPECT_EQ(entry.output, "");
    Result meta = run("appstreamcli validate --no-net --pedantic /usr/share/metainfo/" GLIDONAUT_APPSTREAM_ID
                      ".metainfo.xml");
    EXPECT_EQ(meta.status, 0) << meta.output;
    for (const std::string& line : lines(meta.output))
        for (const char* kind : {"E: ", "W: ", "I: ", "P: "}) EXPECT_NE(line.rfind(kind, 0), 0u) << line;

    // A player's home folder with nothing of the game in it, and a PATH as
    // Debian gives its users, with the games folder last.
    fs::path home = workDir / "home";
    fs::create_directory(home);
    std::string workDirBefore = game.workDir;
    game.workDir = home.string();
    bool started = false;
    startDisplay();
    if (!HasFatalFailure())
        started = game.startIn({{"HOME", home.string()},
                                {"PATH", "/usr/local/bin:/usr/bin:/bin:/usr/games"},
                                {"XDG_CACHE_HOME", kUnset},
                                {"XDG_CONFIG_HOME", kUnset},
                                {"XDG_DATA_HOME", kUnset}},
                               {"glidonaut"});
    game.workDir = workDirBefore;
    ASSERT_TRUE(started);
    Window w = answerAndReachMenu();
    ASSERT_NE(w, 0u);
    // The window offers the desktop the game's 32-pixel icon, read from the
    // installed data.
    int width = 0, height = 0;
    std::vector<Rgb> icon;
    EXPECT_TRUE(x.icon(w, width, height, icon));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    quitFromMenu(w);
    std::string output = game.output();
    EXPECT_EQ(countLines(output, "  Mix_LoadWAV"), 0) << output;
    EXPECT_EQ(countLines(output, "  Failed to load icon.bmp"), 0) << output;
    EXPECT_EQ(countLines(output, "  Failed to load font"), 0) << output;

    Result r = purge();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(installed());
    EXPECT_EQ(run(std::string("dpkg-query --show ") + kPackage).status, 1)
        << "dpkg still knows the package after the purge";
    for (const std::string& f : files) EXPECT_FALSE(fs::exists(fs::symlink_status("/" + f))) << "/" << f;
    for (const std::string& f : folders) {
        if (!foldersBefore.count(f)) {
            EXPECT_FALSE(fs::exists("/" + f)) << "/" << f << " is left";
        }
    }
    for (const auto& entry : fs::directory_iterator("/var/lib/dpkg/info"))
        EXPECT_NE(entry.path().filename().string().rfind(std::string(kPackage) + ".", 0), 0u) << entry.path();
}

}  // namespace
