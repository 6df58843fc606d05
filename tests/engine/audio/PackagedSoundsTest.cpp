// The sound clips packaged under content/Sounds/: every resource path the city sandbox asks for
// loads as a clip, the clips are distinct, small, and still what tools/gensounds makes.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "tools/gensounds/SoundSynth.h"

namespace engine {
namespace {

// The bounds are inclusive and in seconds. The path holds the full resource path in the first
// table but a bare name in the lab's table, where the test adds the folder.
struct PackagedSound {
    const char* path;
    float minSeconds;
    float maxSeconds;
};

// The table has to list each file lying directly in the folder, because a test compares its size
// with the folder listing. Adding or removing a sound means changing a row here.
const PackagedSound kSounds[] = {
    {"Sounds/1背景音乐", 8.0f, 16.0f},  {"Sounds/2点击音效", 0.02f, 0.3f},
    {"Sounds/3角色脚步声", 0.1f, 0.6f}, {"Sounds/4切换武器", 0.1f, 0.8f},
    {"Sounds/5锤子攻击", 0.2f, 1.0f},   {"Sounds/6步枪射击", 0.1f, 1.0f},
    {"Sounds/7火箭筒发射", 0.5f, 2.5f}, {"Sounds/13激光射击", 0.1f, 1.0f},
    {"Sounds/14方块放置", 0.05f, 0.5f}, {"Sounds/8统一攻击", 0.1f, 0.8f},
    {"Sounds/9爆炸", 0.5f, 3.0f},       {"Sounds/10放置单位", 0.1f, 1.0f},
    {"Sounds/15友军攻击", 0.1f, 0.8f},  {"Sounds/16敌人攻击", 0.1f, 0.8f},
    {"Sounds/17巨人攻击", 0.1f, 1.0f},  {"Sounds/18纸人攻击", 0.05f, 0.5f},
    {"Sounds/19Boss出现", 1.0f, 3.0f},
};

// The lab's clips, by the names its sound player loads from Sounds/Lab/.
const PackagedSound kLabSounds[] = {
    {"bgm", 12.0f, 30.0f},
    {"uiClick", 0.02f, 0.3f},
    {"capsuleClick", 0.05f, 0.6f},
    {"doorBeginning", 0.5f, 2.0f},
    {"doorMetal", 0.3f, 1.5f},
    {"hey", 0.2f, 1.0f},
    {"lever", 0.1f, 0.8f},
    {"bars", 0.3f, 1.5f},
    {"swoosh", 0.1f, 0.8f},
    {"aura", 1.0f, 3.5f},
    {"glass", 0.2f, 1.5f},
    {"gas", 1.0f, 4.0f},
    {"ga", 0.3f, 1.5f},
};

// Returns the 16-bit samples behind the 44-byte header, so 144 bytes give 50 samples. It relies on
// the plain layout with the data right after the header and needs at least 44 bytes, as the
// subtraction is unsigned. Copying with memcpy avoids reading the bytes through a pointer that may
// be misaligned.
std::vector<std::int16_t> Pcm(const AudioClip& clip) {
    const auto bytes = clip.Bytes();
    std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

class PackagedSounds : public ::testing::Test {
protected:
    // Declared before resources_, which is built from it; members are initialised in declaration
    // order.
    PackagedFiles files_{std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"};
    Resources resources_{files_};
};

TEST_F(PackagedSounds, EveryCitySoundLoadsThroughResourcesAsAClip) {
    // The capture spans the loads as well as the missing name at the end, so even a warning from a
    // good file fails the test.
    LogCapture log;
    std::set<std::size_t> distinct;  // hashes of the files
    for (const PackagedSound& sound : kSounds) {
        SCOPED_TRACE(sound.path);
        const auto clip = AudioClip::Load(resources_, sound.path);
        // Stops the test here, since the lines below dereference the clip.
        ASSERT_TRUE(clip.has_value());
        // The clip is named after the last part of its path, without the folder.
        EXPECT_EQ("Sounds/" + clip->Name(), sound.path);
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GE(clip->Length(), sound.minSeconds);
        EXPECT_LE(clip->Length(), sound.maxSeconds);
        distinct.insert(std::hash<std::string_view>{}(std::string_view(
            reinterpret_cast<const char*>(clip->Bytes().data()), clip->Bytes().size())));
    }
    // Two files with the same bytes would hash alike and leave the set smaller than the table.
    EXPECT_EQ(distinct.size(), std::size(kSounds));
    // Each row has loaded by now, so equal counts mean the folder has no file that the table
    // lacks. The lab's files in the subfolder must not be counted here.
    EXPECT_EQ(files_.List("Sounds").size(), std::size(kSounds));
    // A name without a file gives no clip and leaves the reporting to the caller.
    EXPECT_FALSE(AudioClip::Load(resources_, "Sounds/15不存在"));
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(PackagedSounds, EveryLabSoundLoadsAsADistinctClip) {
    LogCapture log;
    std::set<std::size_t> distinct;
    for (const PackagedSound& sound : kLabSounds) {
        SCOPED_TRACE(sound.path);
        const auto clip = AudioClip::Load(resources_, std::string("Sounds/Lab/") + sound.path);
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_GE(clip->Length(), sound.minSeconds);
        EXPECT_LE(clip->Length(), sound.maxSeconds);
        distinct.insert(std::hash<std::string_view>{}(std::string_view(
            reinterpret_cast<const char*>(clip->Bytes().data()), clip->Bytes().size())));
    }
    EXPECT_EQ(distinct.size(), std::size(kLabSounds));
    // As for the city's sounds, a new file in this folder without a row in the table fails here.
    EXPECT_EQ(files_.List("Sounds/Lab").size(), std::size(kLabSounds));
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(PackagedSounds, TheFoldersStaySmall) {
    // Adds up the files directly in the folder. The iterator does not descend, so the lab's clips
    // count towards their own limit and not towards the limit for Sounds.
    const auto total = [this](const char* folder) {
        std::uintmax_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(files_.Root() / folder))
            if (entry.is_regular_file()) bytes += entry.file_size();
        return bytes;
    };
    EXPECT_LT(total("Sounds"), 1024u * 1024u);
    EXPECT_LT(total("Sounds/Lab"), 1536u * 1024u);
}

TEST_F(PackagedSounds, TheLoopingClipsLoopWithoutASeam) {
    for (const char* path :
         {"Sounds/1背景音乐", "Sounds/Lab/bgm", "Sounds/Lab/gas", "Sounds/city/car_engine"}) {
        SCOPED_TRACE(path);
        const auto clip = AudioClip::Load(resources_, path);
        ASSERT_TRUE(clip);
        const std::vector<std::int16_t> s = Pcm(*clip);
        // The average jump between neighbouring samples measures how lively the clip is. It sets
        // the scale for the seam, because a fixed limit would be too strict for loud clips and too
        // lax for quiet ones.
        double meanStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            meanStep += std::abs(s[i] - s[i - 1]);
        meanStep /= static_cast<double>(s.size() - 1);
        // When the clip loops, its last sample is followed by its first. With a mean step of 200
        // this jump must stay under 600, or it stands out from the sound around it as a click.
        const int seam = std::abs(s.front() - s.back());
        EXPECT_LT(seam, 3.0 * meanStep) << "mean step " << meanStep;
    }
}

TEST_F(PackagedSounds, PackagedFilesAreWhatTheGeneratorMakes) {
    std::vector<gensounds::Sound> sounds = gensounds::MakeAllSounds();
    for (gensounds::Sound& lab : gensounds::MakeLabSounds()) {
        // The prefix puts the lab's sounds in their subfolder, so that both sets can be looked up
        // under Sounds/ by one loop.
        lab.fileName = "Lab/" + lab.fileName;
        sounds.push_back(std::move(lab));
    }
    for (const gensounds::Sound& made : sounds) {
        SCOPED_TRACE(made.fileName);
        const auto bytes = files_.ReadBytes("Sounds/" + made.fileName);
        ASSERT_TRUE(bytes);
        const auto clip = AudioClip::FromWav(made.fileName, *bytes);
        ASSERT_TRUE(clip);
        const std::vector<std::int16_t> packaged = Pcm(*clip);
        // Equal lengths are required before the loop below indexes both lists.
        ASSERT_EQ(packaged.size(), made.samples.size()) << "run tools/gensounds again";
        // One step of rounding is allowed, for maths libraries that differ in the last bit.
        int worst = 0;
        for (std::size_t i = 0; i < packaged.size(); ++i) {
            // The difference is taken as int, so samples at opposite ends of the 16-bit range do
            // not overflow. A sample of 100 against 101 passes, 100 against 102 does not.
            worst = std::max(worst, std::abs(packaged[i] - made.samples[i]));
        }
        EXPECT_LE(worst, 1) << "run tools/gensounds again";
    }
}

}  // namespace
}  // namespace engine
