// scripts/windows-deps, which builds the Windows game's libraries from
// Debian's source packages once per build folder: a second run must find
// them and leave them as they are, and a machine without the cross
// compiler must be told what to install.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "process.h"

namespace fs = std::filesystem;

namespace {

const char* const kScript = GLIDONAUT_SOURCE_DIR "/scripts/windows-deps";
const char* const kWindowsDir = GLIDONAUT_WINDOWS_DIR;




// Every file of a folder with its time of last change.
std::map<std::string, fs::file_time_type> filesIn(const fs::path& dir)
{
    std::map<std::string, fs::file_time_type> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().string()] = entry.last_write_time();
    return files;
}

TEST(DepsTest, SecondRunFindsTheLibrariesAndLeavesThemAsTheyAre)
{
    fs::path prefix = fs::path(kWindowsDir) / "deps";
    if (!fs::exists(prefix / ".built"))
        GTEST_SKIP() << "no Windows libraries in " << prefix << ": `make windows` builds them";

    // Built by this very script: a changed script builds them again, as it should.
    CommandResult recipe = runCommand("sha256sum " + shellQuoted(kScript) + " | cut -d' ' -f1");
    ASSERT_EQ(recipe.status, 0);
    CommandResult stamp = runCommand("sed -n 's/^recipe //p' " + shellQuoted((prefix / ".built").string()));
    if (stamp.output != recipe.output)
        GTEST_SKIP() << "the libraries in " << prefix << " were built by another version of "
                     << "scripts/windows-deps: `make windows` builds them again";

    auto before = filesIn(prefix);
    ASSERT_TRUE(before.count((prefix / "bin" / "SDL.dll").string()));
    ASSERT_TRUE(before.count((prefix / "bin" / "SDL_mixer.dll").string()));

    CommandResult second = runCommand(shellQuoted(kScript) + " " + shellQuoted(kWindowsDir));
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("is complete"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Building"), std::string::npos) << second.output;
    EXPECT_TRUE(filesIn(prefix) == before) << "the second run changed the libraries";
}

TEST(DepsTest, WithoutTheCrossCompilerSaysWhatToInstall)
{
    // A PATH with the shell's tools and apt's, but not the cross compiler's.
    std::string pattern = (fs::temp_directory_path() / "glidonaut-deps-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path dir = pattern;
    fs::path bin = dir / "bin";
    fs::create_directory(bin);
    for (const char* tool : {"bash", "env", "dirname", "mkdir", "sha256sum", "cut", "flock", "sed", "awk",
                             "nproc", "date", "rm", "cat", "grep", "basename", "tail", "sort", "tr",
                             "apt-get", "dpkg-source", "make"}) {
        CommandResult found = runCommand(std::string("command -v ") + tool);
        ASSERT_EQ(found.status, 0) << tool << " is not on this machine's PATH";
        std::string path = found.output.substr(0, found.output.find('\n'));
        fs::create_symlink(path, bin / tool);
    }

    CommandResult r = runCommand("env PATH=" + shellQuoted(bin.string()) + " bash " + shellQuoted(kScript) + " " +
                   shellQuoted((dir / "windows").string()));
    EXPECT_EQ(r.status, 1) << r.output;
    for (const char* package : {"binutils-mingw-w64-x86-64", "g++-mingw-w64-x86-64-posix",
                                "gcc-mingw-w64-x86-64-posix"})
        EXPECT_NE(r.output.find(package), std::string::npos) << "it does not name " << package << ":\n"
                                                             << r.output;
    EXPECT_NE(r.output.find("needs the Debian packages"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scripts/install-deps.sh develop"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "windows" / "deps")) << "it started building all the same";
    fs::remove_all(dir);
}

}  // namespace
