/*
 * Checks how a voxel manager registers itself, fetches .vox bytes for the parsers and keeps parsed
 * grids in a cache. Most tests use a fixture that points the manager at two in-memory sources, one
 * for packaged files and one for resources, whose counters show which source was asked and how
 * often. A parser is not handed a manager but finds the registered one, so OnCreated must have
 * succeeded before a load, and a test must not leave a manager behind for the next. Expected
 * errors are compared as whole logs, captured around the loads under test. Other tests put real
 * files on disk in place of the in-memory sources.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "tests/support/TestData.h"
#include "tests/voxel/import/VoxBytes.h"
#include "voxel/VoxWriter.h"
#include "voxel/VoxelManager.h"
#include "voxel/VoxelParser.h"

namespace Frangor {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::LogRecord;
using namespace Frangor::test;

// Packaged files or resources held in memory, counting what is asked of them.
class MemorySource final : public VoxFileSource {
public:
    // The transparent comparator lets contains and find take a string_view without first building
    // a std::string.
    std::map<std::string, Bytes, std::less<>> files;
    int initialised = 0;
    // Mutable because the lookups that count themselves are const in the interface.
    mutable int reads = 0;
    // Exists and ReadBytes both append here, so a load that checks first and then reads leaves two
    // entries.
    mutable std::vector<std::string> asked;

    void Initialise() override { ++initialised; }
    bool Exists(std::string_view path) const override {
        asked.emplace_back(path);
        return files.contains(path);
    }
    std::optional<Bytes> ReadBytes(std::string_view path) const override {
        // Counted before the lookup, so asking for an absent file is a read too. A test that
        // expects zero reads therefore shows that the source was not even tried.
        ++reads;
        asked.emplace_back(path);
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

// Two solid cells side by side along x, each with its own colour. That gives the numbers the tests
// look for: length (2, 1, 1), two active voxels, two palette entries.
Bytes TwoCellModel() {
    VoxModel model;
    model.Size = {2, 1, 1};
    model.Voxels = {{{0, 0, 0}, {200, 10, 10, 255}}, {{1, 0, 0}, {10, 200, 10, 255}}};
    return VoxWriter::Write(std::span<const VoxModel>(&model, 1)).value();
}

// Each test owns the one registered manager, wired to in-memory sources.
class VoxelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the first manager registers, so one left over from an earlier test would make
        // OnCreated below return false. This check names the real cause.
        ASSERT_EQ(VoxelManager::Registered(), nullptr);
        // The manager holds pointers, so files added to the maps later, here or inside a test, are
        // visible to it.
        manager_.packagedFiles = &packaged_;
        manager_.resources = &resources_;
        ASSERT_TRUE(manager_.OnCreated());
        packaged_.files["Models/house.vox"] = TwoCellModel();
        // Just the eight header bytes, the magic and a version, with no chunk after them. Parsing
        // therefore gets past the header and stops at byte 8, the position the malformed file case
        // expects in its message.
        packaged_.files["Models/broken.vox"] = Bytes{'V', 'O', 'X', ' ', 150, 0, 0, 0};
        resources_.files["Voxels/tree"] = TwoCellModel();
    }

    // The sources are declared before the manager so that they are destroyed after it, and its
    // pointers stay valid for its whole life.
    MemorySource packaged_;
    MemorySource resources_;
    VoxelManager manager_;
};

TEST(VoxelManager, OnlyTheFirstManagerRegistersAndDestructionUnregisters) {
    ASSERT_EQ(VoxelManager::Registered(), nullptr);
    auto first = std::make_unique<VoxelManager>();
    // Set by hand so that the check after OnCreated proves a reset and not just the default. The
    // refused manager below gets the same treatment, as the reset happens there too.
    first->packedReaderLoaded = true;
    EXPECT_TRUE(first->OnCreated());
    EXPECT_FALSE(first->packedReaderLoaded);
    {
        // The inner scope destroys the refused manager while the first is still registered; its
        // destructor must not clear a registration it does not own.
        VoxelManager second;
        second.packedReaderLoaded = true;
        EXPECT_FALSE(second.OnCreated());  // its scene object is to be destroyed
        EXPECT_FALSE(second.packedReaderLoaded);
    }
    EXPECT_EQ(VoxelManager::Instance(), first.get());  // the refused one left it alone
    // Destroying the registered manager frees the slot. Instance then logs an error and returns
    // null, and a third manager can register.
    first.reset();
    LogCapture log;
    EXPECT_EQ(VoxelManager::Instance(), nullptr);
    EXPECT_EQ(
        log.Records(),
        (std::vector<LogRecord>{{LogLevel::Error, "There is no Voxel Manager in the scene!"}}));
    VoxelManager third;
    EXPECT_TRUE(third.OnCreated());
    EXPECT_EQ(VoxelManager::Instance(), &third);
}

TEST_F(VoxelManagerTest, PackagedReadAppendsVoxAndInitialisesTheReaderOnce) {
    LogCapture log;
    // The last argument turns editor mode off, so the bytes come from the packaged source and not
    // from the disk.
    std::optional<VoxelData> first = VoxelParser("Models/house", 0, false).ParseToVoxelData();
    std::optional<VoxelData> second = VoxelParser("Models/house", 0, false).ParseToVoxelData();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->length, glm::ivec3(2, 1, 1));
    EXPECT_EQ(first->GetActiveVoxelCount(), 2);
    EXPECT_EQ(packaged_.asked.front(), "Models/house.vox");
    // Two loads but one initialisation: packedReaderLoaded remembers that the reader has been set
    // up, and OnCreated clears it.
    EXPECT_EQ(packaged_.initialised, 1);
    EXPECT_TRUE(manager_.packedReaderLoaded);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(VoxelManagerTest, ResourceReadUsesTheVoxelsFolder) {
    LogCapture log;
    // This constructor takes the flag first, then name and index. The name is looked up under
    // Voxels/ with no extension added, unlike a packaged path.
    std::optional<VoxelData> data = VoxelParser(true, "tree", 0).ResourceToVoxelData();
    ASSERT_TRUE(data);
    EXPECT_EQ(resources_.asked, (std::vector<std::string>{"Voxels/tree"}));
    EXPECT_EQ(data->palette.Length(), 2u);
    EXPECT_EQ(packaged_.reads, 0);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(VoxelManagerTest, EditorModeReadsThePackagedDataFolderOnDisk) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "vox_editor";
    std::filesystem::create_directories(folder / "Models");
    {
        const Bytes bytes = TwoCellModel();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the parser opens it.
        std::ofstream(folder / "Models/house.vox", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    manager_.packagedDataFolder = folder;
    LogCapture log;
    std::optional<VoxelData> data = VoxelParser("Models/house", 0, true).ParseToVoxelData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetActiveVoxelCount(), 2);
    // Editor mode goes to packagedDataFolder directly and leaves the packaged source alone.
    EXPECT_EQ(packaged_.reads, 0);
    EXPECT_FALSE(VoxelParser("Models/shed", 0, true).ParseToVoxelData());
    EXPECT_EQ(log.Records(),
              (std::vector<LogRecord>{{LogLevel::Error, "Invalid Path, file does not exist"}}));
    std::filesystem::remove_all(folder);
}

struct FailureCase {
    const char* name;
    // Kept as a callable so that the load runs inside the loop, after that case's log capture has
    // started.
    std::function<std::optional<VoxelData>()> load;
    // The complete expected log, not a subset: an empty list means the load must fail silently.
    std::vector<LogRecord> logged;
};

TEST_F(VoxelManagerTest, FailedLoadsLogTheirTextAndGiveNothing) {
    const char* kIndex =
        "Invalid modelIndex, your index is too high and is not present in the vox file!";
    // The extension is appended without looking at the path, so house.vox is sought as
    // house.vox.vox. An index must lie in 0 to count - 1, and both ends are tried: for a one-model
    // file, 1 and -1 are refused with the same text.
    const FailureCase cases[] = {
        {"packaged file missing",
         [] { return VoxelParser("Models/shed", 0, false).ParseToVoxelData(); },
         {{LogLevel::Error, "The file Models/shed.vox does not exist!"}}},
        {"path already ending in .vox",
         [] { return VoxelParser("Models/house.vox", 0, false).ParseToVoxelData(); },
         {{LogLevel::Error, "The file Models/house.vox.vox does not exist!"}}},
        {"model index 1 in a one-model file",
         [] { return VoxelParser("Models/house", 1, false).ParseToVoxelData(); },
         {{LogLevel::Error, kIndex}}},
        {"negative model index",
         [] { return VoxelParser("Models/house", -1, false).ParseToVoxelData(); },
         {{LogLevel::Error, kIndex}}},
        {"resource index too high",
         [] { return VoxelParser(false, "tree", 3).ResourceToVoxelData(); },
         {{LogLevel::Error, kIndex}}},
        {"resource missing: nothing logged",
         [] { return VoxelParser(false, "bush", 0).ResourceToVoxelData(); },
         {}},
        {"malformed file",
         [] { return VoxelParser("Models/broken", 0, false).ParseToVoxelData(); },
         {{LogLevel::Error,
           "Invalid vox file Models/broken.vox: no MAIN chunk after the header at byte 8"}}},
        {"cache miss that fails",
         [] { return VoxelManager::Instance()->LoadAndCacheVoxFile("Models/shed", 0); },
         {{LogLevel::Error, "The file Models/shed.vox does not exist!"}}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps one case's errors out of the next comparison.
        LogCapture log;
        EXPECT_FALSE(c.load().has_value());
        EXPECT_EQ(log.Records(), c.logged);
    }
    // The last case goes through the cache, which creates the map, but its failed load must not
    // leave an entry in it.
    EXPECT_TRUE(manager_.voxelCache.has_value());
    EXPECT_TRUE(manager_.voxelCache->empty());
}

// With no manager the two read paths fail separately, each with its own text, and both return
// nothing instead of dereferencing null.
TEST(VoxelParser, PackagedReadWithoutManagerLogsBothErrors) {
    ASSERT_EQ(VoxelManager::Registered(), nullptr);
    LogCapture log;
    EXPECT_FALSE(VoxelParser("Models/house", 0, false).ParseToVoxelData());
    EXPECT_FALSE(VoxelParser(false, "tree", 0).ResourceToVoxelData());
    EXPECT_EQ(log.Records(),
              (std::vector<LogRecord>{
                  {LogLevel::Error, "There is no Voxel Manager in the scene!"},
                  {LogLevel::Error, "There is no Voxel Manger in the scene, can't use BSA!"}}));
}

TEST_F(VoxelManagerTest, CachedLoadsAreEqualGridsWithSeparateStorage) {
    // The map does not exist until the first cached load makes it.
    EXPECT_FALSE(manager_.voxelCache.has_value());
    std::optional<VoxelData> first = manager_.LoadAndCacheVoxFile("Models/house", 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(packaged_.reads, 1);
    first->voxels[0] = emptyVoxel;  // a cut in the first object
    // The palette is altered as well as the cells, since a copy sharing either one would carry the
    // change into later loads.
    first->palette[1] = engine::Color{0, 0, 0, 1};
    std::optional<VoxelData> second = manager_.LoadAndCacheVoxFile("Models/house", 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(packaged_.reads, 1);  // a hit parses nothing
    EXPECT_EQ(second->length, glm::ivec3(2, 1, 1));
    EXPECT_EQ(second->GetActiveVoxelCount(), 2);
    // Entry 1 is the second cell's colour as stored in the file, (10, 200, 10) scaled to 0..1, and
    // not the black written into the first copy.
    EXPECT_EQ(second->palette[1], (engine::Color{10 / 255.0f, 200 / 255.0f, 10 / 255.0f, 1}));
    // Disposing a copy must release only that copy's storage; the third load would otherwise come
    // from a cache entry already given up.
    second->Dispose();
    std::optional<VoxelData> third = manager_.LoadAndCacheVoxFile("Models/house", 0);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetActiveVoxelCount(), 2);
    EXPECT_NE(third->voxels.Data(), first->voxels.Data());

    const VoxelManager::CacheKey key{"Models/house", 0};
    ASSERT_EQ(manager_.voxelCache->count(key), 1u);
    // Cell 0 was emptied in the first copy, so finding it active here shows that the cached grid
    // itself was not touched.
    EXPECT_TRUE(manager_.voxelCache->at(key).voxels[0].active);
}

TEST_F(VoxelManagerTest, CacheKeyIsThePathAsPassedAndTheIndex) {
    // The in-memory source compares paths as plain text, so the second spelling needs an entry of
    // its own.
    packaged_.files["Models/./house.vox"] = TwoCellModel();
    LogCapture log;
    ASSERT_TRUE(manager_.LoadAndCacheVoxFile("Models/house", 0));
    ASSERT_TRUE(manager_.LoadAndCacheVoxFile("Models/./house", 0));  // same file, new key
    EXPECT_FALSE(manager_.LoadAndCacheVoxFile("Models/house", 1));   // index is part of the key
    // Each of the three calls misses and reads. The third reads the bytes and then fails on index
    // 1, so there are three reads but only two entries and one error.
    EXPECT_EQ(packaged_.reads, 3);
    EXPECT_EQ(manager_.voxelCache->size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    // A failed load cached nothing, so the next one tries the package again.
    packaged_.files["Models/late.vox"] = Bytes{'V'};
    EXPECT_FALSE(manager_.LoadAndCacheVoxFile("Models/late", 0));
    packaged_.files["Models/late.vox"] = TwoCellModel();
    EXPECT_TRUE(manager_.LoadAndCacheVoxFile("Models/late", 0));
}

// The app wires the engine's packaged files and resources in with the adapter alone.
TEST(VoxelManager, ReadsThroughTheEnginesPackagedFilesAndResources) {
    const std::filesystem::path content =
        std::filesystem::path(::testing::TempDir()) / "vox_content";
    std::filesystem::create_directories(content / "Models");
    std::filesystem::create_directories(content / "Voxels");
    // The resource is saved with an extension although it is later asked for as plain "tree".
    for (const char* file : {"Models/house.vox", "Voxels/tree.vox"}) {
        const Bytes bytes = TwoCellModel();
        std::ofstream(content / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    engine::PackagedFiles files;  // not initialised until the first packaged read
    engine::Resources resources(files);
    // The adapters give the engine's own classes the source interface. They are declared before
    // the manager, so they outlive its pointers to them.
    VoxFileSourceFor<engine::PackagedFiles> packaged(files);
    VoxFileSourceFor<const engine::Resources> voxels(resources);
    VoxelManager manager;
    ASSERT_TRUE(manager.OnCreated());
    manager.packagedFiles = &packaged;
    manager.resources = &voxels;

    ::setenv("BRICKFALL_CONTENT_DIR", content.c_str(), 1);
    LogCapture log;
    // This first packaged read initialises the engine's files, so the content variable needs to be
    // set only around this call. The resource read further down works after it has been unset.
    std::optional<VoxelData> house = manager.LoadAndCacheVoxFile("Models/house", 0);
    ::unsetenv("BRICKFALL_CONTENT_DIR");
    ASSERT_TRUE(house);
    EXPECT_TRUE(files.IsInitialised());
    EXPECT_EQ(house->GetActiveVoxelCount(), 2);
    std::optional<VoxelData> tree = VoxelParser(false, "tree", 0).ResourceToVoxelData();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->length, glm::ivec3(2, 1, 1));
    EXPECT_TRUE(log.Records().empty());
    std::filesystem::remove_all(content);
}

TEST(VoxelManager, ReadsThroughAPlainFolder) {
    ASSERT_DATA_FILE(engine::testing::RepoDataFile("vox/pack-four.vox"));
    FolderVoxFileSource folder(engine::testing::RepoDataFile("vox"));
    VoxelManager manager;
    ASSERT_TRUE(manager.OnCreated());
    manager.packagedFiles = &folder;
    // Index 3 is the highest valid one in a file of four models. The model has 6 * 4 * 3 = 72
    // cells, of which 36 are active, so empty cells must survive the load as empty.
    std::optional<VoxelData> last = manager.LoadAndCacheVoxFile("pack-four", 3);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->length, glm::ivec3(6, 4, 3));
    EXPECT_EQ(last->GetActiveVoxelCount(), 36);
}

}  // namespace
}  // namespace Frangor
