// The Windows game as a player downloads it: build/glidonaut-windows.zip,
// which `make windows` packs. It must hold the game, every DLL the game
// loads that Windows does not bring, the data the game reads and how to
// play, the licences of the libraries in its DLLs, and nothing else; its
// programs must be stripped 64-bit Windows programs that import only
// Windows' own DLLs and each other, and the game must carry its icon and
// its manifest and open no console window of its own. Packed twice from
// the same build, it is the same zip, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "process.h"

namespace fs = std::filesystem;

namespace {

const char* const kZip = GLIDONAUT_WINDOWS_ZIP;
const char* const kObjdump = GLIDONAUT_MINGW_OBJDUMP;
const char* const kTop = "glidonaut/";
const char* const kWindowsDir = GLIDONAUT_WINDOWS_DIR;  // the game's build and its libraries

// The source packages whose libraries are in the DLLs, each with its
// licence as its authors wrote it (COPYING.txt) and Debian's copyright
// file (copyright.txt) in glidonaut/licences/PACKAGE/, and what each must
// say: SDL's is the whole LGPL 2.1, from its heading to the end of its
// terms; the BSD licences of Ogg and Vorbis and SDL_mixer's zlib licence
// are their notices with their conditions.
struct Licence {
    const char* package;
    std::vector<const char*> licence;    // in COPYING.txt
    std::vector<const char*> copyright;  // in copyright.txt
};
const std::vector<Licence> kLicences = {
    {"libsdl1.2",
     {"GNU LESSER GENERAL PUBLIC LICENSE", "Version 2.1, February 1999",
      "TERMS AND CONDITIONS FOR COPYING, DISTRIBUTION AND MODIFICATION",
      "16. IN NO EVENT UNLESS REQUIRED BY APPLICABLE LAW", "END OF TERMS AND CONDITIONS"},
     {"Upstream-Name: Simple DirectMedia Layer", "License: LGPL-2.1"}},
    {"sdl-mixer1.2",
     {"SDL_mixer", "Sam Lantinga", "Permission is granted to anyone to use this software",
      "This notice may not be removed or altered from any source distribution."},
     {"Upstream-Name: SDL_mixer", "License: zlib/libpng"}},
    {"libogg",
     {"Xiph.org Foundation", "Redistributions in binary form must reproduce the above copyright",
      "Neither the name of the Xiph.org Foundation", "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS"},
     {"Upstream-Name: libogg", "License: BSD-3-clause"}},
    {"libvorbis",
     {"Xiph.org Foundation", "Redistributions in binary form must reproduce the above copyright",
      "Neither the name of the Xiph.org Foundation", "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS"},
     {"Upstream-Name: Vorbis audio compression", "License: BSD-3-Clause"}},
};

// The largest zip a player should have to download: 1.5 MB.
const std::uintmax_t kMaxZipBytes = 1500000;

// The DLLs the programs may import besides each other: ones every 64-bit
// Windows 10 has in its system folder.
const std::set<std::string> kSystemDlls = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "ddraw.dll",  "dinput.dll",
    "dinput8.dll",  "dsound.dll",   "dwmapi.dll",   "gdi32.dll",  "glu32.dll",
    "imm32.dll",    "kernel32.dll", "msvcrt.dll",   "ole32.dll",  "oleaut32.dll",
    "opengl32.dll", "setupapi.dll", "shell32.dll",  "shlwapi.dll", "user32.dll",
    "uxtheme.dll",  "version.dll",  "winmm.dll",    "ws2_32.dll",
};

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Every line of a text for Windows' editors ends in CR LF.
void expectWindowsLineEnds(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a line ends in LF alone at byte " << i;
        }
    EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        << "the last line has no line end";
}

// The zip unpacked into a temporary folder of the test's own, removed
// afterwards; the test is skipped where `make windows` has not run.
class ZipTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        if (!fs::exists(kZip))
            GTEST_SKIP() << kZip << " is missing: `make windows` packs it (`make test` does first)";
        std::string pattern = (fs::temp_directory_path() / "glidonaut-zip-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        CommandResult unpacked = runCommand("unzip -q -o " + shellQuoted(kZip) + " -d " + shellQuoted(dir.string()), false);
        ASSERT_EQ(unpacked.status, 0) << "unzip could not unpack " << kZip;
    }

    void TearDown() override
    {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // The file names the zip lists, as they are stored.
    std::vector<std::string> entries() const
    {
        CommandResult listed = runCommand("unzip -Z1 " + shellQuoted(kZip), false);
        EXPECT_EQ(listed.status, 0);
        return linesOf(listed.output);
    }

    // What objdump says of one unpacked program.
    std::string describe(const std::string& entry, const char* option) const
    {
        CommandResult r = runCommand(std::string(kObjdump) + " " + option + " " + shellQuoted((dir / entry).string()), false);
        EXPECT_EQ(r.status, 0) << kObjdump << " " << option << " failed on " << entry;
        return r.output;
    }

    // The programs of the zip: its .exe and .dll files.
    std::vector<std::string> programs() const
    {
        std::vector<std::string> out;
        for (const std::string& name : entries()) {
            std::string l = lower(name);
            if (l.size() > 4 && (l.substr(l.size() - 4) == ".exe" || l.substr(l.size() - 4) == ".dll"))
                out.push_back(name);
        }
        return out;
    }
};

std::vector<std::string> importedDlls(const std::string& privateHeaders)
{
    std::vector<std::string> out;
    static const std::regex dllName(R"(^\s*DLL Name: (\S+)\s*$)");
    std::smatch m;
    for (const std::string& line : linesOf(privateHeaders))
        if (std::regex_match(line, m, dllName)) out.push_back(m[1]);
    return out;
}

TEST_F(ZipTest, HoldsTheGameItsDllsTheDataAndHowToPlayAndNothingElse)
{
    EXPECT_EQ(runCommand("unzip -tq " + shellQuoted(kZip) + " >/dev/null", false).status, 0)
        << "a file of the zip does not match its checksum";

    std::set<std::string> expected = {"glidonaut/glidonaut.exe", "glidonaut/SDL.dll",
                                      "glidonaut/SDL_mixer.dll", "glidonaut/how-to-play.txt"};
    for (const Licence& l : kLicences)
        for (const char* name : {"COPYING.txt", "copyright.txt"})
            expected.insert(kTop + std::string("licences/") + l.package + "/" + name);
    std::istringstream dataFiles(GLIDONAUT_DATA_FILES);
    std::vector<std::string> data;
    for (std::string file; std::getline(dataFiles, file, ',');) {
        data.push_back(file);
        expected.insert(kTop + std::string("data/") + file);
    }
    ASSERT_FALSE(data.empty());
    std::vector<std::string> listed = entries();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
    EXPECT_EQ(listed.size(), expected.size()) << "the zip lists a file twice";

    // The data is the game's own, byte for byte.
    for (const std::string& file : data) {
        SCOPED_TRACE(file);
        fs::path packed = dir / kTop / "data" / file;
        ASSERT_TRUE(fs::exists(packed));
        EXPECT_EQ(readFile(packed), readFile(fs::path(GLIDONAUT_SOURCE_DIR) / "data" / file));
    }

    // How to play opens in any Windows editor: its lines end in CR LF, and
    // it tells what to start and what the question's answers do.
    std::string text = readFile(dir / kTop / "how-to-play.txt");
    ASSERT_FALSE(text.empty());
    expectWindowsLineEnds(text);
    for (const char* needed : {"glidonaut.exe", "\"Fullscreen?\"", "800 x 600", "stdout.txt",
                               "licences folder", "COPYING.txt", "copyright.txt"})
        EXPECT_NE(text.find(needed), std::string::npos) << "how-to-play.txt does not say " << needed;

    EXPECT_LE(fs::file_size(kZip), kMaxZipBytes) << "the zip is larger than a player should download";
}

TEST_F(ZipTest, CarriesTheLicencesOfTheLibrariesInItsDlls)
{
    for (const Licence& l : kLicences) {
        for (const auto& [name, needed] :
             {std::pair{"COPYING.txt", l.licence}, std::pair{"copyright.txt", l.copyright}}) {
            std::string entry = kTop + std::string("licences/") + l.package + "/" + name;
            SCOPED_TRACE(entry);
            ASSERT_TRUE(fs::is_regular_file(dir / entry)) << entry << " is not in the zip";
            std::string text = readFile(dir / entry);
            ASSERT_FALSE(text.empty());
            expectWindowsLineEnds(text);
            for (const char* words : needed)
                EXPECT_NE(text.find(words), std::string::npos) << entry << " does not say " << words;
        }
    }
}

TEST_F(ZipTest, ProgramsAreStripped64BitWindowsProgramsImportingOnlyWindowsAndEachOther)
{
    std::vector<std::string> packed = programs();
    ASSERT_FALSE(packed.empty());
    EXPECT_EQ(packed.size(), 3u) << "the game and its two DLLs";
    std::set<std::string> shipped;
    for (const std::string& p : packed) shipped.insert(lower(fs::path(p).filename().string()));

    std::set<std::string> imported;
    for (const std::string& program : packed) {
        SCOPED_TRACE(program);
        std::string headers = describe(program, "-p");
        EXPECT_NE(headers.find("file format pei-x86-64"), std::string::npos)
            << "not a 64-bit Windows program";
        std::vector<std::string> dlls = importedDlls(headers);
        EXPECT_FALSE(dlls.empty()) << "objdump listed no import of " << program;
        for (const std::string& dll : dlls) {
            std::string name = lower(dll);
            imported.insert(name);
            EXPECT_TRUE(kSystemDlls.count(name) || shipped.count(name))
                << program << " imports " << dll << ", which is neither Windows' own nor in the zip";
        }
        std::string sections = describe(program, "-h");
        EXPECT_EQ(sections.find(".debug"), std::string::npos) << program << " keeps debugging sections";
    }
    // Every DLL shipped is one the game loads.
    for (const std::string& dll : shipped)
        if (dll != "glidonaut.exe") {
            EXPECT_TRUE(imported.count(dll)) << dll << " is in the zip but nothing imports it";
        }
}

TEST_F(ZipTest, GameCarriesItsIconAndOpensNoConsoleOfItsOwn)
{
    std::string headers = describe("glidonaut/glidonaut.exe", "-p");

    // A double-click starts a Windows GUI program: no console window.
    EXPECT_NE(headers.find("(Windows GUI)"), std::string::npos) << "the game is not a GUI program";

    // objdump prints the resource tree by its levels: the types, then for
    // each type the table of its names. The icon is a group (type 14)
    // naming its images (type 3), one for each size of the desktop icons.
    static const std::regex typeEntry(R"(^[0-9a-f]+   Entry: ID: 0x([0-9a-f]+),)");
    static const std::regex nameTable(R"(^[0-9a-f]+    Name Table: .* IDs: ([0-9]+))");
    std::map<long, int> namesOfType;
    long type = -1;
    std::smatch m;
    for (const std::string& line : linesOf(headers)) {
        if (std::regex_search(line, m, typeEntry))
            type = std::stol(m[1], nullptr, 16);
        else if (type >= 0 && std::regex_search(line, m, nameTable) && !namesOfType.count(type))
            namesOfType[type] = std::stoi(m[1]);
    }
    EXPECT_EQ(namesOfType[14], 1) << "the game has no icon group";
    EXPECT_EQ(namesOfType[3], 7) << "the icon should have its seven sizes, 16 to 256 pixels";
}

// Packing the same build again gives the same zip, byte for byte, though
// the texts are written anew: two packings some seconds apart, from the
// game and the libraries the zip was packed from.
TEST_F(ZipTest, PackedTwiceFromTheSameBuildIsTheSameZip)
{
    fs::path exe = fs::path(kWindowsDir) / "game" / "glidonaut.exe";
    fs::path deps = fs::path(kWindowsDir) / "deps";
    if (!fs::exists(exe) || !fs::exists(deps / ".built"))
        GTEST_SKIP() << "no Windows build in " << kWindowsDir << ": `make windows` makes it";

    auto pack = [&](const std::string& name) {
        fs::path zip = dir / (name + ".zip");
        fs::path stage = dir / (name + "-stage");
        CommandResult r = runCommand(std::string(GLIDONAUT_CMAKE_COMMAND) + " -DEXE=" + shellQuoted(exe.string()) +
                       " -DDEPS=" + shellQuoted(deps.string()) + " -DSTAGE=" + shellQuoted(stage.string()) +
                       " -DZIP=" + shellQuoted(zip.string()) + " -P " +
                       shellQuoted(std::string(GLIDONAUT_SOURCE_DIR) + "/windows/pack.cmake") + " >/dev/null", false);
        EXPECT_EQ(r.status, 0) << "packing " << zip << " failed";
        return readFile(zip);
    };
    std::string first = pack("first");
    // The zip keeps times to the second, some tools to two: three seconds
    // apart, a text written with the time of its writing differs.
    runCommand("sleep 3", false);
    std::string second = pack("second");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "two packings of one build differ";
}

// The bytes of one section of a program, read back from objdump's dump:
// each line is an address, four groups of up to four bytes in hex, and the
// same bytes as text.
std::string sectionBytes(const std::string& dump)
{
    static const std::regex row(R"(^ [0-9a-f]+ ((?:[0-9a-f]{2,8} ?){1,4}) )");
    std::string bytes;
    std::smatch m;
    for (const std::string& line : linesOf(dump)) {
        if (!std::regex_search(line, m, row)) continue;
        std::string hex = m[1];
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// The manifest tells Windows that the game draws in the screen's own
// pixels, so that a display scaled to 125 or 150 % neither shrinks the
// desktop the game is told of nor stretches its picture, and that it runs
// with the user's own rights.
TEST_F(ZipTest, GameDeclaresItsManifest)
{
    std::string exe = "glidonaut/glidonaut.exe";
    std::string headers = describe(exe, "-p");
    static const std::regex manifestType(R"(^[0-9a-f]+   Entry: ID: 0x000018,)");
    bool found = false;
    for (const std::string& line : linesOf(headers)) found = found || std::regex_search(line, manifestType);
    EXPECT_TRUE(found) << "the game has no manifest resource";

    std::string resources = sectionBytes(describe(exe, "-s -j .rsrc"));
    ASSERT_FALSE(resources.empty()) << "objdump dumped no resources";
    for (const char* needed :
         {"<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>",
          "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
          "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"})
        EXPECT_NE(resources.find(needed), std::string::npos) << "the manifest does not say " << needed;
}

}  // namespace
