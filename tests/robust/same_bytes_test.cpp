// The files the build makes for players are the same bytes whoever makes
// them: `make package` and `make web`, run in two clones of the working
// tree at different paths, at different times, with a different umask and
// time zone, give the same .deb and the same web zip; and
// scripts/make-assets, run afresh, draws and synthesises exactly the
// assets the tree holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "process.h"

namespace fs = std::filesystem;

namespace {


std::vector<std::string> splitList(const std::string& list)
{
    std::vector<std::string> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

// How two archives differ, member by member: `diff` of their listings with
// times, owners and permissions, and of every member's checksum.
std::string archiveDifference(const fs::path& a, const fs::path& b, const std::string& lister)
{
    fs::path la = a.string() + ".list";
    fs::path lb = b.string() + ".list";
    runCommand(lister + " " + shellQuoted(a.string()) + " >" + shellQuoted(la.string()));
    runCommand(lister + " " + shellQuoted(b.string()) + " >" + shellQuoted(lb.string()));
    return runCommand("diff " + shellQuoted(la.string()) + " " + shellQuoted(lb.string())).output;
}

// A .deb's members, their members with times and owners, and the checksums
// of its files, as lines a diff can compare.
const char* const kDebLister =
    "sh -c 'ar tv \"$0\" && dpkg-deb --ctrl-tarfile \"$0\" | tar tv --full-time && "
    "dpkg-deb --fsys-tarfile \"$0\" | tar tv --full-time && "
    "d=$(mktemp -d) && dpkg-deb --raw-extract \"$0\" \"$d\" && "
    "(cd \"$d\" && find . -type f | sort | xargs md5sum); rm -rf \"$d\"'";
const char* const kZipLister =
    "sh -c 'unzip -Z -v \"$0\" | grep -v \"Zip archive file size\\|^Archive:\" && "
    "d=$(mktemp -d) && unzip -q \"$0\" -d \"$d\" && "
    "(cd \"$d\" && find . -type f | sort | xargs md5sum); rm -rf \"$d\"'";

const std::string kSameBytesCheck = std::string(GLIDONAUT_SOURCE_DIR) + "/tests/robust/same_bytes_check.py";

// Two clones of the working tree as it stands (every tracked file with its
// changes and every new file git does not ignore), each at its own path,
// build the package and the browser game one after the other: the second
// with another umask and another time zone. The two .deb files and the
// two web zips must be the same, byte for byte.
TEST(SameBytesTest, TwoClonesPackTheSamePackageAndWebZip)
{
    const fs::path source = GLIDONAUT_SOURCE_DIR;
    const fs::path work = fs::path(GLIDONAUT_BUILD_DIR) / "same-bytes";
    fs::remove_all(work);
    fs::create_directories(work);

    // The working tree as a commit of its own over HEAD, through an index
    // of its own: the repository's index, branch and files stay as they are.
    const std::string git = "git -C " + shellQuoted(source.string());
    const fs::path index = work / "index";
    CommandResult commit = runCommand(
        "cp \"$(" + git + " rev-parse --path-format=absolute --git-path index)\" " + shellQuoted(index.string()) +
            " && GIT_INDEX_FILE=" + shellQuoted(index.string()) + " " + git + " add --all" +
            " && tree=$(GIT_INDEX_FILE=" + shellQuoted(index.string()) + " " + git + " write-tree)" +
            " && GIT_AUTHOR_NAME=glidonaut GIT_AUTHOR_EMAIL=glidonaut@localhost" +
            " GIT_COMMITTER_NAME=glidonaut GIT_COMMITTER_EMAIL=glidonaut@localhost " + git +
            " commit-tree -p HEAD -m 'the working tree' \"$tree\"",
        false);
    ASSERT_EQ(commit.status, 0) << "cannot take the working tree of " << source << " as a commit";
    std::string id = commit.output.substr(0, commit.output.find('\n'));

    struct Clone {
        fs::path folder;
        std::string environment;
    };
    // Different depths, so that a path stamped anywhere shifts the bytes
    // after it too.
    const std::vector<Clone> clones = {
        {work / "first" / "glidonaut", "umask 0022; export TZ=UTC;"},
        {work / "the-second-clone" / "of" / "glidonaut", "umask 0002; export TZ=Etc/GMT-14;"},
    };
    const std::string jobs = std::to_string(std::max(2, coresToRunOn() / 2));
    const fs::path modules = source / "harness" / "node_modules";
    for (const Clone& clone : clones) {
        SCOPED_TRACE(clone.folder.string());
        const std::string at = shellQuoted(clone.folder.string());
        CommandResult c = runCommand("git clone --quiet --no-hardlinks " + shellQuoted(source.string()) + " " + at +
                                     " && git -C " + at + " fetch --quiet " + shellQuoted(source.string()) + " " +
                                     id + " && git -C " + at + " -c advice.detachedHead=false checkout --quiet " + id);
        ASSERT_EQ(c.status, 0) << c.output;
        // The browser tests' packages, which `make web` installs first,
        // from this tree rather than from the network.
        if (fs::exists(modules / ".package-lock.json")) {
            CommandResult m = runCommand("cp -a " + shellQuoted(modules.string()) + " " +
                                         shellQuoted((clone.folder / "harness").string()) + " && touch " +
                                         shellQuoted((clone.folder / "harness/node_modules/.package-lock.json").string()));
            ASSERT_EQ(m.status, 0) << m.output;
        }
        CommandResult r = runCommand(clone.environment + " env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C " + at +
                                     " package web JOBS=" + jobs);
        ASSERT_EQ(r.status, 0) << "make package web failed:\n" << r.output;
    }

    CommandResult arch = runCommand("dpkg --print-architecture", false);
    ASSERT_EQ(arch.status, 0);
    const std::string deb = std::string("build/glidonaut_") + GLIDONAUT_VERSION + "_" +
                            arch.output.substr(0, arch.output.find('\n')) + ".deb";
    const fs::path first = clones[0].folder;
    const fs::path second = clones[1].folder;
    for (const auto& [name, lister] : {std::pair<std::string, const char*>{deb, kDebLister},
                                      std::pair<std::string, const char*>{"build/glidonaut-web.zip", kZipLister}}) {
        SCOPED_TRACE(name);
        std::string a = readFile(first / name);
        std::string b = readFile(second / name);
        ASSERT_FALSE(a.empty()) << "no " << first / name;
        ASSERT_FALSE(b.empty()) << "no " << second / name;
        EXPECT_TRUE(a == b) << "the two builds of one commit differ:\n"
                            << archiveDifference(first / name, second / name, lister);
        // In each, every member is dated with the commit's time and owned by
        // root, with nothing else of the machine it was packed on, and the
        // files come in name order.
        for (const fs::path& clone : {first, second}) {
            CommandResult epoch = runCommand("git -C " + shellQuoted(clone.string()) + " log -1 --format=%ct", false);
            ASSERT_EQ(epoch.status, 0);
            CommandResult check = runCommand("python3 " + shellQuoted(kSameBytesCheck) + " " +
                                             shellQuoted((clone / name).string()) + " " + epoch.output);
            EXPECT_EQ(check.status, 0) << check.output;
            EXPECT_EQ(check.output, "") << (clone / name);
        }
        // Neither archive names the folder it was built in.
        for (const fs::path& clone : {first, second})
            EXPECT_EQ(runCommand("sh -c 'd=$(mktemp -d) && cd \"$d\" && (dpkg-deb --raw-extract \"$0\" . 2>/dev/null "
                                 "|| unzip -q \"$0\") && grep -rlF \"$1\" .; rm -rf \"$d\"' " +
                                 shellQuoted((clone / name).string()) + " " + shellQuoted(clone.string()), false)
                          .output,
                      "")
                << (clone / name) << " names its build folder";
    }
    fs::remove_all(work);
}

// scripts/make-assets run afresh into an empty tree makes exactly the
// committed files: the game's data, the desktop icons and the browser
// game's app icons, byte for byte, and no file the tree lacks.
TEST(SameBytesTest, MakeAssetsRedrawsTheCommittedAssets)
{
    const fs::path source = GLIDONAUT_SOURCE_DIR;
    const fs::path tree = fs::temp_directory_path() / ("glidonaut-assets-" + std::to_string(getpid()));
    fs::remove_all(tree);
    fs::create_directories(tree / "scripts");
    fs::create_directories(tree / "data");
    // The script writes beside its own folder, so a copy of it in an empty
    // tree writes there; it takes the data files' names from the one list
    // of them.
    const std::set<std::string> given = {"scripts/make-assets", "data/files.cmake"};
    for (const std::string& name : given) fs::copy_file(source / name, tree / name);
    fs::permissions(tree / "scripts" / "make-assets", fs::perms::owner_all, fs::perm_options::add);
    CommandResult r = runCommand(shellQuoted((tree / "scripts" / "make-assets").string()));
    ASSERT_EQ(r.status, 0) << r.output;

    std::set<std::string> made;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        if (entry.is_regular_file()) {
            std::string name = fs::relative(entry.path(), tree).string();
            if (!given.count(name)) made.insert(name);
        }
    // What the build packs as the game's data, and every icon the tree
    // holds, is among what the script made.
    std::set<std::string> committed;
    for (const std::string& file : splitList(GLIDONAUT_DATA_FILES)) committed.insert("data/" + file);
    for (const char* folder : {"dist/icons", "page/icons"})
        for (const auto& entry : fs::recursive_directory_iterator(source / folder))
            if (entry.is_regular_file()) committed.insert(fs::relative(entry.path(), source).string());
    for (const std::string& name : committed)
        EXPECT_TRUE(made.count(name)) << "make-assets does not make the committed " << name;

    for (const std::string& name : made) {
        SCOPED_TRACE(name);
        if (!fs::exists(source / name)) {
            ADD_FAILURE() << "make-assets makes " << name << ", which the tree lacks";
            continue;
        }
        std::string fresh = readFile(tree / name);
        EXPECT_FALSE(fresh.empty());
        EXPECT_TRUE(fresh == readFile(source / name)) << "make-assets makes " << name
                                                       << " other than the committed one";
    }
    fs::remove_all(tree);
}

} // namespace
