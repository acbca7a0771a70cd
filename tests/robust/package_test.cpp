// The game as a Debian user gets it: the package `make package` builds,
// checked by lintian, with the files and dependencies it declares, and,
// when the tests run as root, installed with apt, started from a home
// folder through the launcher on the PATH, and purged without a trace: on
// this machine, and in a minimal system of the same release where nothing
// else brought the libraries it needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "data_files.h"
#include "fixture.h"
#include "process.h"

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
        "usr/share/applications/glidonaut.desktop",
        "usr/share/icons/hicolor/scalable/apps/glidonaut.svg",
        "usr/share/metainfo/" GLIDONAUT_APPSTREAM_ID ".metainfo.xml",
        "usr/share/man/man6/glidonaut.6.gz",
        "usr/share/doc/glidonaut/copyright",
        "usr/share/doc/glidonaut/changelog.gz",
        "usr/share/lintian/overrides/glidonaut",
    };
    for (const char* f : kDataFiles) files.insert(std::string("usr/share/games/glidonaut/data/") + f);
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        files.insert("usr/share/icons/hicolor/" + std::to_string(size) + "x" +
                     std::to_string(size) + "/apps/glidonaut.png");
    return files;
}

std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The game asks the sound server whether it answers before SDL's sound
// starts, through the server's headers (libpulse-dev); without that check
// a hung server keeps the player waiting for half a minute. So a build
// made where those headers are missing stops when it is configured,
// rather than leaving the check out: the game's own build and the
// package's, each configured in a folder of its own once with every
// pkg-config file of this machine but the sound server's (which must fail,
// naming libpulse) and once with all of them (which must succeed).
TEST(PackageSoundServerCheck, EveryBuildFailsToConfigureWithoutTheSoundServersHeaders)
{
    fs::path work = fs::temp_directory_path() / ("glidonaut-configure-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::path all = work / "pkgconfig-all", withoutPulse = work / "pkgconfig-without-libpulse";
    fs::create_directories(all);
    fs::create_directories(withoutPulse);
    CommandResult path = runCommand("pkg-config --variable pc_path pkg-config");
    ASSERT_EQ(path.status, 0) << path.output;
    std::stringstream folders(trim(linesOf(path.output).at(0)));
    std::string folder;
    int pulseFiles = 0;
    while (std::getline(folders, folder, ':')) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().extension() != ".pc") continue;
            std::string name = entry.path().filename().string();
            if (!fs::exists(all / name)) fs::create_symlink(entry.path(), all / name);
            if (name.rfind("libpulse", 0) == 0)
                pulseFiles++;
            else if (!fs::exists(withoutPulse / name))
                fs::create_symlink(entry.path(), withoutPulse / name);
        }
    }
    ASSERT_GT(pulseFiles, 0) << "this machine has no libpulse.pc: install libpulse-dev";

    const struct {
        const char* name;
        const char* options;
    } builds[] = {
        {"the game", "-DBUILD_TESTING=OFF -DGLIDONAUT_BENCH=OFF"},
        {"the package", "-DGLIDONAUT_DEB_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF "
                        "-DGLIDONAUT_BENCH=OFF"},
    };
    int n = 0;
    for (const auto& build : builds)
        for (bool pulse : {false, true}) {
            SCOPED_TRACE(std::string(build.name) + (pulse ? ", with libpulse" : ", without libpulse"));
            fs::path folder = work / ("build-" + std::to_string(n++));
            CommandResult r = runCommand("env -u PKG_CONFIG_PATH PKG_CONFIG_LIBDIR=" +
                           shellQuoted((pulse ? all : withoutPulse).string()) + " " GLIDONAUT_CMAKE_COMMAND " -S " +
                           shellQuoted(GLIDONAUT_SOURCE_DIR) + " -B " + shellQuoted(folder.string()) + " " +
                           build.options);
            if (pulse) {
                EXPECT_EQ(r.status, 0) << r.output;
            } else {
                EXPECT_NE(r.status, 0) << r.output;
                EXPECT_NE(r.output.find("libpulse"), std::string::npos) << r.output;
            }
        }
    fs::remove_all(work);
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
    CommandResult r = runCommand("LD_TRACE_LOADED_OBJECTS=1 " + shellQuoted(program));
    for (const std::string& line : linesOf(r.output)) {
        std::string l = trim(line);
        if (l.rfind(library + " => ", 0) == 0) return l.substr(library.size() + 4);
    }
    return "(not listed) " + r.output;
}

class PackageTest : public HostileWindowTest {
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
        CommandResult r = runCommand("env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C " +
                       shellQuoted(GLIDONAUT_SOURCE_DIR) + " package BUILD_DIR=" +
                       shellQuoted(GLIDONAUT_BUILD_DIR));
        ASSERT_EQ(r.status, 0) << r.output;
        CommandResult arch = runCommand("dpkg --print-architecture");
        ASSERT_EQ(arch.status, 0) << arch.output;
        deb = fs::path(GLIDONAUT_BUILD_DIR) /
              (std::string(kPackage) + "_" GLIDONAUT_VERSION "_" + trim(linesOf(arch.output)[0]) + ".deb");
        ASSERT_TRUE(fs::is_regular_file(deb)) << "no " << deb << " after make package:\n" << r.output;
    }

    std::string field(const std::string& name)
    {
        CommandResult r = runCommand("dpkg-deb --field " + shellQuoted(deb.string()) + " " + name);
        EXPECT_EQ(r.status, 0) << r.output;
        return trim(r.output.substr(0, r.output.find_last_not_of('\n') + 1));
    }

    // The package's entries, without the leading "./" and trailing "/";
    // folders apart from other files.
    void listing(std::set<std::string>& files, std::set<std::string>& folders)
    {
        CommandResult r = runCommand("dpkg-deb --contents " + shellQuoted(deb.string()));
        ASSERT_EQ(r.status, 0) << r.output;
        for (const std::string& line : linesOf(r.output)) {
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
// alone, with no alternative apt could pick instead; the OpenGL libraries
// SDL opens by name (GLX on X11, EGL on Wayland) are named too, since no
// tool finds them in the program. No font package is: the game's glyphs
// are compiled in, and neither fontconfig nor FreeType is linked.
TEST_F(PackageTest, DeclaresTheCompatSdlAndNoFonts)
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
    for (const char* needed : {"libsdl1.2-compat", "libsdl-mixer1.2", "libc6", "libgl1", "libegl1"})
        EXPECT_TRUE(hasAlone(needed)) << needed << " is not a dependency of its own in: " << depends;
    for (const auto& g : groups)
        for (const std::string& name : g)
            for (const char* refused : {"libsdl1.2debian", "libsdl1.2-compat-shim", "libsdl1.2",
                                        "fonts-wine", "fonts-dejavu-core", "libfontconfig1",
                                        "libfreetype6"})
                EXPECT_NE(name, refused) << depends;
}

// Errors and warnings are faults of the package. The one error overridden
// is the run path, and the overrides file says why; lintian counts it
// again when asked to show it.
TEST_F(PackageTest, PassesLintian)
{
    CommandResult r = runCommand("lintian --pedantic --display-info " + shellQuoted(deb.string()));
    EXPECT_EQ(r.status, 0) << r.output;
    for (const std::string& line : linesOf(r.output)) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
        EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
    }

    CommandResult shown = runCommand("lintian --show-overrides " + shellQuoted(deb.string()));
    std::vector<std::string> overridden;
    for (const std::string& line : linesOf(shown.output))
        if (line.rfind("O: ", 0) == 0) overridden.push_back(line);
    ASSERT_EQ(overridden.size(), 1u) << shown.output;
    EXPECT_EQ(overridden[0], std::string("O: glidonaut: custom-library-search-path RUNPATH ") + kCompatDir +
                                 " [usr/libexec/glidonaut/glidonaut]");
}

// Exactly the game's files in Debian's layout for games; a stripped program
// whose run path makes the loader take sdl12-compat; icons that are
// transparent around the picture; metadata the freedesktop tools accept.
TEST_F(PackageTest, HoldsTheGameInTheGamesLayout)
{
    std::set<std::string> files, folders;
    listing(files, folders);
    EXPECT_EQ(files, expectedFiles());

    fs::path root = workDir / "root";
    CommandResult x = runCommand("dpkg-deb --extract " + shellQuoted(deb.string()) + " " + shellQuoted(root.string()));
    ASSERT_EQ(x.status, 0) << x.output;

    for (const char* f : kDataFiles)
        EXPECT_EQ(readFile(root / "usr/share/games/glidonaut/data" / f),
                  readFile(fs::path(GLIDONAUT_SOURCE_DIR) / "data" / f))
            << f;

    std::string program = (root / "usr/libexec/glidonaut/glidonaut").string();
    CommandResult sections = runCommand("readelf --section-headers --wide " + shellQuoted(program));
    ASSERT_EQ(sections.status, 0) << sections.output;
    for (const char* section : {" .symtab ", " .debug_info ", " .comment "})
        EXPECT_EQ(sections.output.find(section), std::string::npos) << section << " left in the program";
    CommandResult dynamic = runCommand("readelf --dynamic " + shellQuoted(program));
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

    CommandResult tree = runCommand("appstreamcli validate-tree --no-net --pedantic " + shellQuoted(root.string()));
    EXPECT_EQ(tree.status, 0) << tree.output;
    for (const std::string& line : linesOf(tree.output))
        for (const char* kind : {"E: ", "W: ", "I: ", "P: "}) EXPECT_NE(line.rfind(kind, 0), 0u) << line;

    fs::path changelogPath = root / "usr/share/doc/glidonaut/changelog.gz";
    std::string changelog = runCommand("zcat " + shellQuoted(changelogPath.string())).output;
    EXPECT_EQ(changelog.rfind("glidonaut (" GLIDONAUT_VERSION ") ", 0), 0u) << changelog;
    CommandResult page = runCommand("zcat " + shellQuoted((root / "usr/share/man/man6/glidonaut.6.gz").string()));
    for (const char* section : {".SH NAME", ".SH CONTROLS", ".SH FILES", ".SH \"EXIT STATUS\""})
        EXPECT_NE(page.output.find(section), std::string::npos) << section;
}

// Installing changes the whole machine, so this test holds a lock that
// every copy of it takes, in this build or any other, and leaves a marker
// while its package is installed: a run that was killed half way leaves the
// marker, and the next run purges what it left. A package installed by
// someone else is left alone.
class PackageInstalled : public PackageTest {
protected:
    const fs::path lockPath = "/var/lock/glidonaut-package-test.lock";
    const fs::path markerPath = "/var/lib/glidonaut-package-test.installed";
    int lock = -1;
    bool ours = false;

    static bool installed()
    {
        return runCommand(std::string("dpkg-query --show --showformat='${Status}' ") + kPackage).output ==
               "install ok installed";
    }

    static CommandResult apt(const std::string& arguments)
    {
        return runCommand("DEBIAN_FRONTEND=noninteractive apt-get --yes --quiet -o DPkg::Lock::Timeout=600 " +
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
            CommandResult left = apt(std::string("purge ") + kPackage);
            ASSERT_EQ(left.status, 0) << "cannot purge the copy an earlier run left:\n" << left.output;
        }
        fs::remove(markerPath);
        PackageTest::SetUp();
    }

    void install()
    {
        std::ofstream(markerPath) << "installed by the package test\n";
        ours = true;
        CommandResult r = apt("install --no-install-recommends " + shellQuoted(fs::absolute(deb).string()));
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_TRUE(installed());
    }

    CommandResult purge()
    {
        CommandResult r = apt(std::string("purge ") + kPackage);
        if (r.status == 0 && !installed()) {
            fs::remove(markerPath);
            ours = false;
        }
        return r;
    }

    void TearDown() override
    {
        PackageTest::TearDown();
        if (ours) {
            CommandResult r = purge();
            EXPECT_EQ(r.status, 0) << "the package could not be purged after the test:\n" << r.output;
        }
        if (lock >= 0) close(lock);
    }
};

TEST_F(PackageInstalled, RunsFromHomeAndPurgesWithoutATrace)
{
    std::set<std::string> files, folders;
    listing(files, folders);
    std::set<std::string> foldersBefore;
    for (const std::string& f : folders)
        if (fs::exists("/" + f)) foldersBefore.insert(f);

    install();
    if (HasFatalFailure()) return;
    for (const std::string& f : files) EXPECT_TRUE(fs::exists("/" + f)) << "/" << f;

    CommandResult entry = runCommand("desktop-file-validate /usr/share/applications/glidonaut.desktop");
    EXPECT_EQ(entry.status, 0) << entry.output;
    EXPECT_EQ(entry.output, "");
    CommandResult meta = runCommand("appstreamcli validate --no-net --pedantic /usr/share/metainfo/" GLIDONAUT_APPSTREAM_ID
                      ".metainfo.xml");
    EXPECT_EQ(meta.status, 0) << meta.output;
    for (const std::string& line : linesOf(meta.output))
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

    CommandResult r = purge();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(installed());
    EXPECT_EQ(runCommand(std::string("dpkg-query --show ") + kPackage).status, 1)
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

namespace {

// The Debian archive this machine installs from, as its apt sources have
// it: one "deb SITE SUITE COMPONENT" line for each suite of the machine's
// release that it takes packages of its architecture from (the release
// itself, its updates, its security fixes).
struct Archive {
    std::string codename;
    std::string architecture;
    std::string mirror;                 // the site that serves the release itself
    std::vector<std::string> sources;   // sources.list lines
};

std::string osReleaseField(const std::string& name)
{
    for (const std::string& line : linesOf(readFile("/etc/os-release")))
        if (line.rfind(name + "=", 0) == 0) {
            std::string value = line.substr(name.size() + 1);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
    return "";
}

// Empty sources when the machine installs from no Debian archive.
Archive machineArchive()
{
    Archive a;
    a.codename = osReleaseField("VERSION_CODENAME");
    a.architecture = trim(linesOf(runCommand("dpkg --print-architecture").output + "\n")[0]);
    CommandResult targets = runCommand("apt-get indextargets --format "
                         "'$(TARGET_OF) $(IDENTIFIER) $(ORIGIN) $(ARCHITECTURE) $(SITE) $(RELEASE) $(COMPONENT)'");
    std::set<std::string> seen;
    for (const std::string& line : linesOf(targets.output)) {
        std::istringstream in(line);
        std::string kind, identifier, origin, architecture, site, suite, component;
        if (!(in >> kind >> identifier >> origin >> architecture >> site >> suite >> component)) continue;
        if (kind != "deb" || identifier != "Packages" || origin != "Debian" ||
            architecture != a.architecture || a.codename.empty() ||
            suite.rfind(a.codename, 0) != 0)
            continue;
        std::string source = "deb " + site + " " + suite + " " + component;
        if (seen.insert(source).second) a.sources.push_back(source);
        if (suite == a.codename && a.mirror.empty()) a.mirror = site;
    }
    if (a.mirror.empty()) a.sources.clear();
    return a;
}

// A proxy apt is told to use reaches the archive for debootstrap too.
std::string aptProxy()
{
    CommandResult r = runCommand("apt-config shell proxy Acquire::http::Proxy");
    std::string out = trim(r.output);
    size_t at = out.find("proxy='");
    if (r.status != 0 || at == std::string::npos) return "";
    std::string value = out.substr(at + 7);
    return value.substr(0, value.find('\''));
}

const int kPristineCacheDays = 7;   // a cached minimal system is made again after this

// A minimal system of the machine's own Debian release, as `debootstrap
// --variant=minbase` makes it, where a player installs the package with
// apt, starts the game as a user of the system, and purges it. Nothing of
// the machine's own libraries can hide a missing dependency there.
//
// Making that system costs a download of the base system; it is kept as a
// tar file in the build folder (made again after a week, so that the
// release's updates come in) and unpacked afresh for every run. The
// packages apt fetches for the install are kept beside it and offered to
// the next run, which fetches only what changed in the archive.
class PackagePristineRoot : public PackageTest {
protected:
    Archive archive;
    fs::path cacheDir = fs::path(GLIDONAUT_BUILD_DIR) / "pristine-root";
    fs::path root;
    int cacheLock = -1;

    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "Making a minimal system and installing the package into it needs root: "
                            "run the tests as root to install it in a pristine system.";
        archive = machineArchive();
        if (archive.sources.empty())
            GTEST_SKIP() << "This machine's apt sources name no Debian archive for its release ("
                         << (archive.codename.empty() ? "no codename" : archive.codename)
                         << "), so there is no archive to make a minimal system from.";
        fs::create_directories(cacheDir / "archives");
        fs::create_directories(cacheDir / "debootstrap");
        std::string release = archive.mirror + "/dists/" + archive.codename + "/InRelease";
        fs::path probe = cacheDir / "InRelease";
        CommandResult reach = runCommand("timeout --kill-after=10 120 /usr/lib/apt/apt-helper "
                           "-o APT::Sandbox::User=root -o Acquire::http::Timeout=30 download-file " +
                           shellQuoted(release) + " " + shellQuoted(probe.string()));
        fs::remove(probe);
        if (reach.status != 0)
            GTEST_SKIP() << "The Debian archive cannot be reached (" << release << "), so no pristine "
                         << "system can be made to install the package into:\n" << reach.output;

        // Runs of this test in one build folder share its cache.
        cacheLock = open((cacheDir / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(cacheLock, 0);
        ASSERT_EQ(flock(cacheLock, LOCK_EX), 0);
        PackageTest::SetUp();
        if (HasFatalFailure()) return;
        fs::path base = baseSystem();
        if (HasFatalFailure()) return;
        root = cacheDir / ("root-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directory(root);
        CommandResult x = runCommand("tar --extract --numeric-owner --preserve-permissions --file " +
                       shellQuoted(base.string()) + " --directory " + shellQuoted(root.string()));
        ASSERT_EQ(x.status, 0) << x.output;
        configureApt();
    }

    void TearDown() override
    {
        PackageTest::TearDown();
        // Every mount the system had lived in a mount namespace that ended
        // with its processes, so removing it cannot reach the machine's
        // own files.
        if (!root.empty() && readFile("/proc/self/mountinfo").find(" " + root.string() + "/") ==
                                 std::string::npos)
            fs::remove_all(root);
        if (cacheLock >= 0) close(cacheLock);
    }

    // The tar file of the base system, made when there is none of this
    // release and archive, or the one there is too old.
    fs::path baseSystem()
    {
        std::string key = archive.codename + "-" + archive.architecture + "-" +
                          std::to_string(std::hash<std::string>()(archive.mirror) % 1000000);
        fs::path base = cacheDir / ("minbase-" + key + ".tar");
        std::error_code error;
        auto age = fs::file_time_type::clock::now() - fs::last_write_time(base, error);
        if (!error && age < std::chrono::hours(24 * kPristineCacheDays)) return base;

        fs::path made = cacheDir / "making";
        fs::remove_all(made);
        std::string proxy = aptProxy();
        CommandResult r = runCommand((proxy.empty() ? "" : "http_proxy=" + shellQuoted(proxy) + " ") +
                       "timeout --kill-after=10 1200 debootstrap --variant=minbase --cache-dir=" +
                       shellQuoted(fs::absolute(cacheDir / "debootstrap").string()) + " " +
                       archive.codename + " " + shellQuoted(made.string()) + " " +
                       shellQuoted(archive.mirror));
        EXPECT_EQ(r.status, 0) << "debootstrap failed:\n" << r.output;
        if (r.status != 0) {
            fs::remove_all(made);
            return base;
        }
        // The base system's own packages are kept by debootstrap's cache.
        for (const auto& entry : fs::directory_iterator(made / "var/cache/apt/archives"))
            if (entry.path().extension() == ".deb") fs::remove(entry.path());
        fs::path partial = base.string() + ".partial";
        CommandResult t = runCommand("tar --create --numeric-owner --file " + shellQuoted(partial.string()) +
                       " --directory " + shellQuoted(made.string()) + " .");
        fs::remove_all(made);
        EXPECT_EQ(t.status, 0) << t.output;
        if (t.status == 0) fs::rename(partial, base);
        for (const auto& entry : fs::directory_iterator(cacheDir))
            if (entry.path().filename().string().rfind("minbase-", 0) == 0 && entry.path() != base)
                fs::remove(entry.path());
        return base;
    }

    // The machine's Debian sources, its name servers and its proxy.
    void configureApt()
    {
        std::ofstream sources(root / "etc/apt/sources.list");
        for (const std::string& line : archive.sources) sources << line << "\n";
        sources.close();
        fs::copy_file("/etc/resolv.conf", root / "etc/resolv.conf", fs::copy_options::overwrite_existing);
        std::string proxy = aptProxy();
        if (!proxy.empty())
            std::ofstream(root / "etc/apt/apt.conf.d/01proxy")
                << "Acquire::http::Proxy \"" << proxy << "\";\n";
    }

    // The command in the system, as root, with its own /proc, in a mount
    // and process namespace of its own: whatever it mounts or leaves running
    // ends with it.
    std::vector<std::string> inRootCommand(const std::string& command, const std::string& user = "")
    {
        std::string chroot = "chroot " + (user.empty() ? "" : "--userspec=" + user + ":" + user + " ") +
                             shellQuoted(root.string());
        return {"unshare", "--mount", "--pid", "--fork", "--kill-child", "sh", "-c",
                "mount -t proc proc " + shellQuoted((root / "proc").string()) + " && exec " + chroot +
                    " " + command};
    }

    CommandResult inRoot(const std::string& command)
    {
        std::string line;
        for (const std::string& word :
             inRootCommand("env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive " + command))
            line += shellQuoted(word) + " ";
        return runCommand("timeout --kill-after=10 900 " + line);
    }

    // The packages the last install fetched are the ones offered to the next.
    void exchangeArchives(bool in)
    {
        fs::path cache = cacheDir / "archives", system = root / "var/cache/apt/archives";
        if (!in)
            for (const auto& entry : fs::directory_iterator(cache)) fs::remove(entry.path());
        for (const auto& entry : fs::directory_iterator(in ? cache : system))
            if (entry.path().extension() == ".deb")
                fs::copy_file(entry.path(), (in ? system : cache) / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
    }
};

// The game as a player of a fresh Debian gets it: the package installed
// with apt and nothing else, the game started from a user's login as the
// desktop would (a fresh home, the games folder on the PATH, sound through
// SDL's disk driver since the system has no sound server), the question
// answered, the menu shown, Escape with status 0, and a purge that leaves
// none of the package's files.
TEST_F(PackagePristineRoot, InstallsWithAptAndRunsForAFreshUser)
{
    std::set<std::string> files, folders;
    listing(files, folders);

    fs::path debInRoot = root / "root" / deb.filename();
    fs::copy_file(deb, debInRoot);
    exchangeArchives(true);
    CommandResult update = inRoot("apt-get --quiet update");
    ASSERT_EQ(update.status, 0) << update.output;
    CommandResult install = inRoot("apt-get --yes --quiet --no-install-recommends install /root/" +
                            deb.filename().string());
    ASSERT_EQ(install.status, 0) << install.output;
    exchangeArchives(false);
    for (const std::string& f : files) EXPECT_TRUE(fs::exists(root / f)) << "/" << f;

    // What SDL opens by name for the window and the sound is there: the
    // game is played on X11 below, and Wayland's EGL is at least present.
    CommandResult known = inRoot("ldconfig -p");
    for (const char* library : {"libGL.so.1", "libEGL.so.1", "libOpenGL.so.0", "libpulse.so.0",
                                "libasound.so.2", "libwayland-egl.so.1", "libxkbcommon.so.0",
                                "libdecor-0.so.0", "libdbus-1.so.3"})
        EXPECT_NE(known.output.find(std::string("\t") + library + " ("), std::string::npos)
            << library << " is not installed by the package's dependencies";
    for (const std::string& line : linesOf(install.output))
        if (line.find(" newly installed") != std::string::npos) std::cout << line << "\n";

    CommandResult user = inRoot("useradd --create-home --user-group --shell /bin/sh player");
    ASSERT_EQ(user.status, 0) << user.output;
    startDisplay();
    ASSERT_FALSE(HasFatalFailure());
    std::string login = "env -i HOME=/home/player USER=player LOGNAME=player SHELL=/bin/sh "
                        "PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games DISPLAY=" +
                        xvfb.name + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/home/player/sound.raw "
                        "sh -c 'cd && exec glidonaut'";
    ASSERT_TRUE(game.startIn({}, inRootCommand(login, "player")));
    Window w = answerAndReachMenu();
    ASSERT_NE(w, 0u) << "install log:\n" << install.output;
    int width = 0, height = 0;
    std::vector<Rgb> icon;
    EXPECT_TRUE(x.icon(w, width, height, icon));
    EXPECT_EQ(width, 32);
    quitFromMenu(w);
    std::string output = game.output();
    for (const char* complaint : {"  Mix_LoadWAV", "  No sound", "  Failed to load icon.bmp",
                                  "  Failed to load font", "Couldn't"})
        EXPECT_EQ(countLines(output, complaint), 0) << output;
    std::error_code error;
    EXPECT_GT(fs::file_size(root / "home/player/sound.raw", error), 0u) << "no sound was mixed";

    CommandResult purge = inRoot("apt-get --yes --quiet purge glidonaut");
    ASSERT_EQ(purge.status, 0) << purge.output;
    EXPECT_EQ(inRoot("dpkg-query --show glidonaut").status, 1) << "dpkg still knows the package";
    for (const std::string& f : files) EXPECT_FALSE(fs::exists(fs::symlink_status(root / f))) << "/" << f;
    for (const auto& entry : fs::directory_iterator(root / "var/lib/dpkg/info"))
        EXPECT_NE(entry.path().filename().string().rfind(std::string(kPackage) + ".", 0), 0u) << entry.path();
}

}  // namespace
