/*
 * Builds a small content folder on disk and checks what can be reached through it, first by exact
 * path with PackagedFiles and then by extensionless name with Resources, which works on top of it.
 * The fixture writes the files and links before it initialises files_, so each test starts with a
 * folder that is ready to use. Log counts carry much of the meaning: a missing file is silent,
 * while a refused path logs an error. The last tests leave the fixture aside and check how the
 * root is found and what happens without one.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/base/Log.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using testing::TempDir;

// Creates the parent folders first, so callers can write to any depth. The stream is a temporary
// that closes at the end of its statement, so the bytes can be read back as soon as this returns.
void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string AsText(const ByteBuffer& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// content/ with a few files, a link that stays inside and links that lead outside: the package
// holds no links at all, so every one of them is refused.
class PackagedFolder : public ::testing::Test {
protected:
    PackagedFolder() {
        WriteFile(Content() / "Sounds" / "1背景音乐.wav", "RIFF-bgm");
        WriteFile(Content() / "Sounds" / "2点击音效.wav", "RIFF-click");
        WriteFile(Content() / "Sounds" / "Zed.wav", "z");
        WriteFile(Content() / "Sounds" / "alpha.wav", "a");
        // An empty folder among the sounds: it must not appear in listings, nor be found as a
        // resource.
        std::filesystem::create_directories(Content() / "Sounds" / "sub");
        // Starts with a UTF-8 byte order mark, which LoadText has to remove.
        WriteFile(Content() / "My" / "lang.txt", "\xEF\xBB\xBFkey=中=en\n");
        WriteFile(Content() / "My" / "prefabs" / "RewardNode.json", "{}");
        WriteFile(Content() / "Voxels" / "house.vox", "VOX ");
        WriteFile(Content() / "notes", "plain");
        WriteFile(dir_ / "outside" / "secret.txt", "secret");
        // The links cover three cases: a folder that leads out, a file that leads out, and a file
        // whose target is inside. The filesystem calls throw on failure, so a system that cannot
        // make links fails here and not later with a misleading result.
        std::filesystem::create_directory_symlink(dir_ / "outside", Content() / "escape");
        std::filesystem::create_symlink(dir_ / "outside" / "secret.txt",
                                        Content() / "Sounds" / "leak.wav");
        std::filesystem::create_symlink(Content() / "notes", Content() / "Sounds" / "alias.wav");
        files_.Initialise(Content());
    }
    std::filesystem::path Content() const { return dir_ / "content"; }

    // Declared before files_, so the folder outlives the object that reads from it.
    TempDir dir_;
    PackagedFiles files_;
};

TEST_F(PackagedFolder, TestsReadsAndListsFilesInside) {
    LogCapture log;
    EXPECT_TRUE(files_.Exists("Sounds/1背景音乐.wav"));
    EXPECT_TRUE(files_.Exists("./My/lang.txt"));
    EXPECT_FALSE(files_.Exists("Sounds"));  // a folder is not a file
    EXPECT_FALSE(files_.Exists("Sounds/missing.wav"));
    EXPECT_EQ(AsText(*files_.ReadBytes("Sounds/2点击音效.wav")), "RIFF-click");
    EXPECT_FALSE(files_.ReadBytes("Sounds/missing.wav"));

    // Names are sorted by their bytes and without regard to language: digits come first, then Z
    // (5A), then a (61). The folder and both links are left out.
    const std::vector<std::string> expected = {"1背景音乐.wav", "2点击音效.wav", "Zed.wav",
                                               "alpha.wav"};
    EXPECT_EQ(files_.List("Sounds"), expected);
    EXPECT_EQ(files_.List("Sounds/"), expected);
    // An empty path lists the root itself, where notes is the only plain file; the other entries
    // are folders and a link.
    EXPECT_EQ(files_.List(""), std::vector<std::string>{"notes"});
    EXPECT_TRUE(files_.List("Nowhere").empty());
    // Missing files are the caller's to report.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PackagedFolder, PathsThatWouldLeaveTheFolderAreRefusedWithAnError) {
    // The entry with an embedded zero is built with an explicit length, because a plain literal
    // would stop at the zero and name a file that exists. The sizeof includes the literal's own
    // terminator, hence the minus one.
    const std::string refused[] = {
        "../outside/secret.txt",
        "Sounds/../../outside/secret.txt",
        "..",
        "My/../My/lang.txt",  // refused even where it would come back inside
        (dir_ / "outside" / "secret.txt").string(),
        "/etc/hostname",
        "Sounds\\1背景音乐.wav",
        std::string("Sounds/1背景音乐.wav\0.txt", sizeof("Sounds/1背景音乐.wav\0.txt") - 1),
        "escape/secret.txt",
        "Sounds/leak.wav",
        "Sounds/alias.wav",  // a link that stays inside is refused too
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(files_.Exists(path));
        EXPECT_FALSE(files_.ReadBytes(path));
        EXPECT_TRUE(files_.List(path).empty());
        // One error from each of the three calls above. The capture is made anew for each path, so
        // the counts do not add up across the loop.
        ASSERT_EQ(log.Count(LogLevel::Error), 3u);
        EXPECT_EQ(log.Texts(LogLevel::Error).front().rfind("PackagedFiles: refused", 0), 0u);
    }
}

// Unlike asking for a link by name, meeting one while listing its folder is not an error: it is
// left out silently.
TEST_F(PackagedFolder, ListingSkipsLinks) {
    LogCapture log;
    const auto names = files_.List("Sounds");
    EXPECT_EQ(std::count(names.begin(), names.end(), "leak.wav"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "alias.wav"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PackagedFolder, NamesTooLongForTheFileSystemAreRefusedAsTooLong) {
    // One byte over the usual limit of 255 for a single name. The second path puts an even longer
    // name, 256 + 4 bytes, in a subfolder, so the limit must be checked for each part of the path.
    const std::string longName(256, 'a');
    for (const std::string& path : {longName, "Sounds/" + longName + ".wav"}) {
        LogCapture log;
        EXPECT_FALSE(files_.ReadBytes(path));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find("too long"), std::string::npos)
            << log.Texts(LogLevel::Error)[0];
    }
    LogCapture log;
    // A name of exactly 255 bytes is legal, so it counts as a missing file and logs nothing.
    EXPECT_FALSE(files_.ReadBytes(std::string(255, 'a')));  // the longest name: just missing
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// While another thread keeps swapping a folder and a file of the package with links to the same
// names outside (an atomic exchange, so each name always exists), no read may return the
// outside bytes: the path is opened once, beneath the folder, with no link followed.
TEST_F(PackagedFolder, ALinkSwappedInDuringReadsNeverLeadsOut) {
    // The inside and outside files share their names but differ in content, so the text that comes
    // back tells which one was opened.
    WriteFile(Content() / "box" / "file", "inside");
    WriteFile(Content() / "leaf", "inside");
    WriteFile(dir_ / "outside" / "file", "secret");
    std::filesystem::create_directory_symlink(dir_ / "outside", Content() / "box.swap");
    std::filesystem::create_symlink(dir_ / "outside" / "file", Content() / "leaf.swap");

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const std::string box = (Content() / "box").string(), boxSwap = box + ".swap";
        const std::string leaf = (Content() / "leaf").string(), leafSwap = leaf + ".swap";
        while (!stop.load()) {
            // The exchange swaps both names in one step, so box is at every moment either the real
            // folder or the link. With two ordinary renames there would be gaps in which the name
            // is missing and a read fails for that reason alone.
            renameat2(AT_FDCWD, box.c_str(), AT_FDCWD, boxSwap.c_str(), RENAME_EXCHANGE);
            renameat2(AT_FDCWD, leaf.c_str(), AT_FDCWD, leafSwap.c_str(), RENAME_EXCHANGE);
        }
    });
    int leaks = 0, inside = 0;
    {
        LogCapture quiet;  // the refusals are expected
        for (int i = 0; i < 20000; ++i) {
            for (const char* path : {"box/file", "leaf"}) {
                const auto bytes = files_.ReadBytes(path);
                // No bytes means the read met a link and was refused, which is the expected
                // outcome for part of the rounds.
                if (!bytes) continue;
                const std::string text = AsText(*bytes);
                leaks += text == "secret";
                inside += text == "inside";
            }
        }
    }
    // Must be set before the join, or the swapper would loop for ever. No fatal assertion may
    // stand between starting the thread and joining it, since leaving early would destroy a
    // running std::thread and end the program.
    stop = true;
    swapper.join();
    EXPECT_EQ(leaks, 0);
    EXPECT_GT(inside, 0) << "the race never let a read through: the test proves nothing";
}

TEST_F(PackagedFolder, ResourcesResolveByPathWithoutExtension) {
    Resources resources(files_);
    LogCapture log;
    // Upper and lower case do not matter when looking up, but the path returned is spelled as on
    // disk: sounds/ZED gives Sounds/Zed.wav. The name must match up to the extension, so the mere
    // beginning of a name finds nothing, and a file without an extension is found by its full
    // name.
    const struct {
        const char* path;
        const char* file;  // nullptr: no such resource
    } cases[] = {
        {"Sounds/1背景音乐", "Sounds/1背景音乐.wav"},
        {"Sounds/alpha", "Sounds/alpha.wav"},
        {"My/lang", "My/lang.txt"},
        {"my/prefabs/RewardNode", "My/prefabs/RewardNode.json"},
        {"sounds/ZED", "Sounds/Zed.wav"},
        {"notes", "notes"},
        {"Sounds/1背景", nullptr},
        {"Sounds/sub", nullptr},
        {"Sounds/missing", nullptr},
        {"Nowhere/x", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto found = resources.Find(c.path);
        if (c.file) {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, c.file);
        } else {
            EXPECT_FALSE(found.has_value());
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PackagedFolder, ResourcesGiveBytesTextAndVoxelModels) {
    Resources resources(files_);
    EXPECT_EQ(AsText(*resources.LoadBytes("Sounds/2点击音效")), "RIFF-click");
    EXPECT_EQ(*resources.LoadText("My/lang"), "key=中=en\n");
    // Voxel models are asked for by bare name: house stands for Voxels/house.vox.
    EXPECT_EQ(AsText(*resources.LoadVoxelBytes("house")), "VOX ");
    EXPECT_FALSE(resources.LoadVoxelBytes("castle"));
    // Begins after the missing castle. The refused path must log one error in all, not one for
    // each step of the lookup.
    LogCapture log;
    EXPECT_FALSE(resources.LoadBytes("../outside/secret"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(PackagedFilesRoot, ComesFromTheEnvironmentElseTheSourceTree) {
    const char* saved = std::getenv("BRICKFALL_CONTENT_DIR");
    // Copied before the variable is changed, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string keep = saved ? saved : "";
    setenv("BRICKFALL_CONTENT_DIR", "/somewhere/content", 1);
    EXPECT_EQ(PackagedFiles::FindContentRoot(), "/somewhere/content");
    unsetenv("BRICKFALL_CONTENT_DIR");
    EXPECT_EQ(PackagedFiles::FindContentRoot(),
              std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content");
    // Puts the old value back for later tests; if there was none, the unsetenv above already
    // restored that state. The checks before it are EXPECT and not ASSERT, so a failure does not
    // skip this line.
    if (saved) setenv("BRICKFALL_CONTENT_DIR", keep.c_str(), 1);
}

TEST(PackagedFilesRoot, AnUninitialisedOrMissingFolderAnswersNothing) {
    LogCapture log;
    PackagedFiles files;
    EXPECT_FALSE(files.Exists("a"));
    EXPECT_FALSE(files.Initialise("/no/such/content"));
    EXPECT_FALSE(files.IsInitialised());
    EXPECT_FALSE(files.ReadBytes("a"));
    // One error each from Exists before initialising, the failed Initialise and the read after it.
    // IsInitialised only answers and logs nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

}  // namespace
}  // namespace engine
