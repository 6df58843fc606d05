/*
 * Checks the settings stores by writing values and reading them back through the same object, a
 * reopened one or the raw file. A typed fixture runs one contract over both stores through the
 * Settings interface, and a second fixture drives SqliteSettings alone on a file in a temporary
 * folder. The file tests depend on scope: a store closes in its destructor before its path is
 * opened again or its bytes are compared, except where a child process is killed on purpose.
 * Opening happens in the constructor, so a LogCapture that counts errors has to exist before the
 * store does.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "engine/storage/MemorySettings.h"
#include "engine/storage/SqliteSettings.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using testing::TempDir;

// Takes the size first and reads in binary mode, so embedded nulls and line endings come back
// unchanged and whole files can be compared with ==. A missing file makes file_size throw, which
// fails the calling test.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The same contract holds for both stores; each fixture hands out one of them.
template <class Store>
class SettingsContract : public ::testing::Test {
protected:
    // The store type is chosen at compile time and handed out as the base interface, so the tests
    // cannot lean on anything specific to one store. The SQLite file lives in dir_, which outlasts
    // the store because a test's locals are destroyed before its fixture.
    std::unique_ptr<Settings> Make() {
        if constexpr (std::is_same_v<Store, SqliteSettings>) {
            return std::make_unique<SqliteSettings>(dir_ / "settings.db");
        } else {
            return std::make_unique<MemorySettings>();
        }
    }
    TempDir dir_;
};

using Stores = ::testing::Types<MemorySettings, SqliteSettings>;
TYPED_TEST_SUITE(SettingsContract, Stores);

TYPED_TEST(SettingsContract, MissingKeysAnswerTheirDefaults) {
    // In a typed test the fixture is a dependent base class, so its members are found only through
    // this->.
    auto settings = this->Make();
    EXPECT_FALSE(settings->HasKey("Sound"));
    EXPECT_EQ(settings->GetInt("Sound", 1), 1);
    EXPECT_EQ(settings->GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(settings->GetString("SelectedData", "{\"data\":[]}"), "{\"data\":[]}");
    // Without a fallback argument a missing key answers 0, or the empty string below.
    EXPECT_EQ(settings->GetInt("Sound"), 0);
    EXPECT_EQ(settings->GetString("lang"), "");
}

TYPED_TEST(SettingsContract, ValuesReadBackExactlyAndOverwrite) {
    auto settings = this->Make();
    settings->SetInt("Sound", 0);
    settings->SetInt("Min", std::numeric_limits<int>::min());
    settings->SetFloat("Volume", 0.1f);
    settings->SetString("lang", "中文");
    // The explicit length keeps all three bytes; built from the bare literal, the string would end
    // at the null and hold just "a".
    settings->SetString("binary", std::string("a\0b", 3));
    settings->SetString("empty", "");
    EXPECT_EQ(settings->GetInt("Sound", 1), 0);
    EXPECT_EQ(settings->GetInt("Min", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(settings->GetFloat("Volume"), 0.1f);
    EXPECT_EQ(settings->GetString("lang"), "中文");
    EXPECT_EQ(settings->GetString("binary"), std::string("a\0b", 3));
    // An empty string counts as a stored value: the key exists, and the caller's default below
    // must not replace it.
    EXPECT_TRUE(settings->HasKey("empty"));
    EXPECT_EQ(settings->GetString("empty", "default"), "");

    settings->SetInt("Sound", 100);
    EXPECT_EQ(settings->GetInt("Sound"), 100);
}

TYPED_TEST(SettingsContract, AKeyKeepsTheTypeItWasLastWrittenWith) {
    auto settings = this->Make();
    // Reads do not convert between types. With the integer 3 stored, a text read answers "d"
    // rather than "3" and a float read answers -1 rather than 3. A later write under the same key
    // replaces the type along with the value, and the text "7" is not parsed as a number either.
    settings->SetInt("k", 3);
    EXPECT_EQ(settings->GetString("k", "d"), "d");
    EXPECT_EQ(settings->GetFloat("k", -1.0f), -1.0f);
    settings->SetFloat("k", 2.0f);
    EXPECT_EQ(settings->GetInt("k", -1), -1);
    EXPECT_EQ(settings->GetFloat("k"), 2.0f);
    settings->SetString("k", "7");
    EXPECT_EQ(settings->GetInt("k", -1), -1);
    EXPECT_EQ(settings->GetString("k"), "7");
}

TYPED_TEST(SettingsContract, DeleteKeyAndDeleteAll) {
    auto settings = this->Make();
    settings->SetInt("a", 1);
    settings->SetString("b", "x");
    settings->SetFloat("c", 1.5f);
    settings->DeleteKey("a");
    // Deleting a key that does not exist must pass without an exception.
    settings->DeleteKey("never-written");
    EXPECT_FALSE(settings->HasKey("a"));
    EXPECT_TRUE(settings->HasKey("b"));
    settings->DeleteAll();
    EXPECT_FALSE(settings->HasKey("b"));
    EXPECT_FALSE(settings->HasKey("c"));
    // The store has to stay usable after DeleteAll, and the value must still be readable after
    // Flush.
    settings->SetInt("a", 2);
    settings->Flush();
    EXPECT_EQ(settings->GetInt("a"), 2);
}

class SqliteSettingsFile : public ::testing::Test {
protected:
    // The "nested" folder does not exist at first, so a store opened here has to create it. Tests
    // that put their own file at this path create the folder beforehand.
    std::filesystem::path DbPath() const { return dir_ / "nested" / "settings.db"; }
    TempDir dir_;
};

TEST_F(SqliteSettingsFile, ValuesSurviveClosingAndReopening) {
    {
        SqliteSettings settings(DbPath());
        EXPECT_TRUE(settings.IsPersistent());
        settings.SetInt("Music", 0);
        settings.SetFloat("Volume", 0.25f);
        settings.SetString("SelectedData", "{\"data\":[]}");
        settings.SetInt("gone", 1);
        // Deleted before the store closes, so the reopened store shows whether deletions reach the
        // file as well as writes.
        settings.DeleteKey("gone");
    }
    SqliteSettings reopened(DbPath());
    // The fallback 1 differs from the stored 0, so a lost value cannot pass for a stored one.
    EXPECT_EQ(reopened.GetInt("Music", 1), 0);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(reopened.GetString("SelectedData"), "{\"data\":[]}");
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST_F(SqliteSettingsFile, RunsWithAWriteAheadJournal) {
    SqliteSettings settings(DbPath());
    settings.SetInt("a", 1);
    // Checked while the store is still open, because SQLite normally removes the -wal file when
    // the last connection closes.
    EXPECT_TRUE(std::filesystem::exists(DbPath().string() + "-wal"));
}

TEST_F(SqliteSettingsFile, KeysAreBoundNotSpliced) {
    SqliteSettings settings(DbPath());
    // Pasted into an SQL statement, this text would close the literal and empty the table. It
    // serves as both key and value, and the "keep" row shows that nothing else was touched.
    const std::string hostile = "x'); DELETE FROM settings; --";
    settings.SetInt("keep", 1);
    settings.SetString(hostile, hostile);
    EXPECT_EQ(settings.GetString(hostile), hostile);
    EXPECT_EQ(settings.GetInt("keep"), 1);
}

// A garbage file and a damaged database: each is reported, kept aside untouched, and replaced by
// a working store.
TEST_F(SqliteSettingsFile, AnUnusableFileIsReportedKeptAsideAndReplaced) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string damaged;
    {
        const std::filesystem::path scratch = dir_ / "scratch.db";
        {
            SqliteSettings good(scratch);
            // 200 values of 500 bytes come to 100,000 bytes, enough to fill many pages beyond the
            // first 4096 bytes that are spared below.
            for (int i = 0; i < 200; ++i)
                good.SetString(std::string("k").append(std::to_string(i)), std::string(500, 'v'));
            good.Flush();
        }
        // Read after the inner scope has closed the store, since with a write-ahead journal recent
        // rows may sit in the side file until then.
        damaged = ReadFile(scratch);
        // Keep the header (the file still says it is a database) and wreck the pages after it.
        for (std::size_t i = 4096; i < damaged.size(); i += 7)
            damaged[i] = '\x5a';
    }
    const Case cases[] = {
        {"garbage", "this is not a database, just some bytes\n\x01\x02\x03"},
        {"damaged pages", damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the database and the set-aside file of the previous case, so that both cases
        // start from an empty folder.
        std::filesystem::remove_all(dir_ / "nested");
        std::filesystem::create_directories(DbPath().parent_path());
        {
            // The braces close the stream, so all the bytes are in the file before the store opens
            // it.
            std::ofstream out(DbPath(), std::ios::binary);
            out << c.bytes;
        }
        LogCapture log;
        SqliteSettings settings(DbPath());
        // Must be an ASSERT: front() on the next line needs at least one captured error.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string error = log.Texts(LogLevel::Error).front();
        EXPECT_NE(error.find(DbPath().string()), std::string::npos) << error;
        EXPECT_NE(error.find(".corrupt"), std::string::npos) << error;

        ASSERT_TRUE(settings.SetAsidePath().has_value());
        // The set-aside copy has to match the original bytes in full, so that nothing in the
        // unusable file is lost.
        EXPECT_EQ(ReadFile(*settings.SetAsidePath()), c.bytes);

        // The replacement is a real file-backed store, unlike the memory fallback used for a
        // locked file.
        EXPECT_TRUE(settings.IsPersistent());
        settings.SetInt("Sound", 0);
        EXPECT_EQ(settings.GetInt("Sound", 1), 0);
    }
}

// A good store that another program holds locked: it is waited for, then used from memory for
// this run, and the file stays where it is with the player's values in it.
TEST_F(SqliteSettingsFile, ALockedFileIsLeftInPlaceAndTheRunGoesOnInMemory) {
    std::filesystem::create_directories(DbPath().parent_path());
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &holder), SQLITE_OK);
    // A rollback journal, so that an exclusive transaction keeps every other connection out.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA journal_mode=DELETE; CREATE TABLE settings(key TEXT PRIMARY "
                           "KEY NOT NULL, value) WITHOUT ROWID; INSERT INTO settings "
                           "VALUES('Music', 0); BEGIN EXCLUSIVE; UPDATE settings SET value = 0",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Taken while the exclusive transaction is open, as the reference for the comparison after the
    // store has come and gone.
    const std::string bytes = ReadFile(DbPath());
    {
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        // The second argument limits the wait for the lock. Only the lower bound of 100 ms is
        // checked, since a busy machine may take longer.
        SqliteSettings settings(DbPath(), std::chrono::milliseconds(100));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100))
            << "the lock was waited for";
        EXPECT_FALSE(settings.IsPersistent());
        EXPECT_FALSE(settings.SetAsidePath().has_value());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string error = log.Texts(LogLevel::Error).front();
        EXPECT_NE(error.find(DbPath().string()), std::string::npos) << error;
        EXPECT_NE(error.find("memory"), std::string::npos) << error;
        // A locked file is not a broken one, so the message must not speak of setting it aside.
        EXPECT_EQ(error.find(".corrupt"), std::string::npos) << error;
        settings.SetInt("Sound", 0);
        EXPECT_EQ(settings.GetInt("Sound", 1), 0);
    }
    // Compared before the COMMIT below, which may itself change the file.
    EXPECT_EQ(ReadFile(DbPath()), bytes);
    EXPECT_FALSE(std::filesystem::exists(DbPath().string() + ".corrupt"));
    // Ends the exclusive transaction and its lock; the store opened further down would otherwise
    // fall back to memory again.
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);

    // Once the lock is gone the stored values are all there.
    LogCapture log;
    SqliteSettings later(DbPath());
    EXPECT_TRUE(later.IsPersistent());
    EXPECT_EQ(later.GetInt("Music", 1), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SqliteSettingsFile, EarlierSetAsideFilesAreNeverOverwritten) {
    std::filesystem::create_directories(DbPath().parent_path());
    for (int round = 0; round < 2; ++round) {
        // The temporary stream closes at the end of this statement, before the store opens the
        // file. In round 1 it overwrites the working database that round 0 left behind. Round 0's
        // garbage goes to ".corrupt", and since that name is then taken, round 1's goes to
        // ".corrupt.2".
        std::ofstream(DbPath(), std::ios::binary) << "garbage " << round;
        LogCapture log;
        SqliteSettings settings(DbPath());
    }
    std::ifstream first(DbPath().string() + ".corrupt");
    std::ifstream second(DbPath().string() + ".corrupt.2");
    std::string a, b;
    std::getline(first, a);
    std::getline(second, b);
    EXPECT_EQ(a, "garbage 0");
    EXPECT_EQ(b, "garbage 1");
}

TEST_F(SqliteSettingsFile, AStoreThatCannotBeCreatedFallsBackToMemory) {
    // The parent "folder" is a plain file, so neither the store nor a replacement can be made.
    std::ofstream(dir_ / "blocker") << "x";
    LogCapture log;
    SqliteSettings settings(dir_ / "blocker" / "settings.db");
    EXPECT_FALSE(settings.IsPersistent());
    // Both creating the store and replacing it fail here, yet the log must hold a single error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    settings.SetInt("a", 5);
    EXPECT_EQ(settings.GetInt("a"), 5);
}

TEST(SqliteSettingsDefaultPath, LivesInTheUsersDataFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may become invalid once setenv or unsetenv changes
    // the variable. The environment belongs to the whole process, so the old value is put back at
    // the end; a variable that was unset stays unset.
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(SqliteSettings::DefaultPath(), "/data/home/brickfall/settings.db");
    unsetenv("XDG_DATA_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(SqliteSettings::DefaultPath(),
                  std::filesystem::path(home) / ".local/share/brickfall/settings.db");
    }
    if (xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

// A child writes generation after generation of large values; the parent kills it with SIGKILL
// somewhere in the middle. Reopened, every key must hold one whole generation's value, and since
// the child writes keys in order, the generations can only step down by one along the keys.
TEST_F(SqliteSettingsFile, AKilledWriterNeverLeavesATornValue) {
    constexpr int kKeys = 8;
    auto key = [](int k) { return std::string("key").append(std::to_string(k)); };
    // Repeats the unit until the value reaches at least 48 KiB. Generation 7 repeats the 5 bytes
    // "gen7;" 9831 times, giving 49,155 bytes. A value this large spans many database pages, so a
    // half-finished write would show.
    auto text = [](int generation) {
        std::string value;
        const std::string unit = std::string("gen").append(std::to_string(generation)).append(";");
        while (value.size() < 48 * 1024)
            value += unit;
        return value;
    };
    // Takes the number between "gen" and the first semicolon, rebuilds that generation's full text
    // and compares. A value that is cut short or mixes two generations gives -1.
    auto generationOf = [&](const std::string& value) {
        const auto end = value.find(';');
        if (value.rfind("gen", 0) != 0 || end == std::string::npos) return -1;
        const int generation = std::stoi(value.substr(3, end - 3));
        return value == text(generation) ? generation : -1;
    };
    {
        // Generation 0 is written first so that every key exists before the first kill. The scope
        // closes this store before the fork, because an SQLite connection must not be carried into
        // a child process.
        SqliteSettings settings(DbPath());
        for (int k = 0; k < kKeys; ++k) {
            settings.SetString(key(k), text(0));
            settings.SetInt(key(k) + "n", 0);
        }
    }

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SqliteSettings settings(DbPath());
            // Resumes from the counter of the last key, which is the furthest behind. If the kill
            // left early keys at 9 and the last at 8, the child writes 9 again; starting at 10
            // could leave a gap of two between neighbouring keys.
            int generation = settings.GetInt(key(kKeys - 1) + "n") + 1;
            // The loop has no exit, so the child cannot return into the test runner; it ends by
            // the parent's signal.
            for (bool signalled = false;; ++generation) {
                const std::string value = text(generation);
                for (int k = 0; k < kKeys; ++k) {
                    // Text and counter are two separate writes, text first. A kill between them
                    // leaves the counter one behind, which is why the parent accepts generation -
                    // 1 as well as generation.
                    settings.SetString(key(k), value);
                    settings.SetInt(key(k) + "n", generation);
                }
                if (!signalled) {
                    // One byte tells the parent that a full pass over the keys is done, so the
                    // kill lands during ongoing writes and not during startup.
                    signalled = write(ready[1], "r", 1) == 1;
                }
            }
        }
        // With the parent's copy of the write end closed, read returns 0 if the child dies early
        // instead of blocking forever.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // The delay grows from 300 microseconds in round 0 to 8800 in round 5, so the kills fall
        // at different points of the writing.
        std::this_thread::sleep_for(std::chrono::microseconds(300 + 1700 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that its locks are released before the file is
        // reopened.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        SqliteSettings reopened(DbPath());
        int previous = -1;
        for (int k = 0; k < kKeys; ++k) {
            const int generation = generationOf(reopened.GetString(key(k)));
            const int counter = reopened.GetInt(key(k) + "n", -1);
            ASSERT_GE(generation, 0) << "torn value under " << key(k);
            EXPECT_GE(counter, generation - 1);
            EXPECT_LE(counter, generation);
            if (previous >= 0) {
                // Generations of 5, 5, 4, 4 along the keys fit a pass that was cut off halfway. A
                // step from 5 to 3, or back up from 4 to 5, would mean that writes were lost or
                // reordered.
                EXPECT_TRUE(generation == previous || generation == previous - 1)
                    << key(k) << " has generation " << generation << " after " << previous;
            }
            previous = generation;
        }
    }
}

}  // namespace
}  // namespace engine
