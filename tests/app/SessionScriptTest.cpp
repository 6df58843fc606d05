// Session scripts: every command read as written, and bad lines refused before anything runs,
// with their line number.
#include <gtest/gtest.h>

#include "SessionScript.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

// One script holds every kind of command, with a comment line, a blank line and a trailing comment
// mixed in. The fields are checked first, then each command is formatted and parsed again.
TEST(SessionScript, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    std::string error;
    const std::optional<SessionScript> script = ParseSessionScript(
        "# a session\n"
        "wait 0.5\n"
        "\n"
        "frames 3   # three more\n"
        "press DemoBtn\n"
        "tap 1920 0\n"
        "down 2 100.5 200\n"
        "move 2 300 400\n"
        "up 2\n"
        "move mouse 1920 1080\n"
        "key Space down\n"
        "hold MoveStick -1 0.5\n"
        "release MoveStick\n"
        "shot a.png\n"
        "expect debris >= 3\n",
        error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 13u);
    EXPECT_FALSE(script->recorded);
    // Only wait and frames advance time: 0.5 s at 60 frames a second is 30, plus 3.
    EXPECT_EQ(script->Frames(), 33);
    // A copy, because an element is erased from it below while the round trip at the end still
    // needs all thirteen commands.
    auto c = script->commands;
    EXPECT_EQ(c[7].pointer, kScriptMousePointer);
    EXPECT_EQ(FormatCommand(c[7]), "move mouse 1920 1080");
    // With the mouse move taken out, later commands shift down by one: index 7 is now the key, 8
    // the hold, 10 the shot and 11 the expect.
    c.erase(c.begin() + 7);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_EQ(c[0].frames, 30);  // game seconds at 60 frames a second
    EXPECT_EQ(c[1].kind, Kind::Frames);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].name, "DemoBtn");
    // The canvas edge itself is a valid point: 1920 passes here, while 1921 is refused in the
    // bad-line test.
    EXPECT_EQ(c[3].x, 1920.0f);
    EXPECT_EQ(c[4].pointer, 2);
    EXPECT_EQ(c[4].x, 100.5f);
    EXPECT_EQ(c[6].kind, Kind::Up);
    EXPECT_TRUE(c[7].down);
    EXPECT_EQ(c[8].x, -1.0f);
    EXPECT_EQ(c[8].y, 0.5f);
    EXPECT_EQ(c[10].name, "a.png");
    EXPECT_EQ(c[11].op, ">=");
    // The value stays text after parsing, even when it looks like a number.
    EXPECT_EQ(c[11].value, "3");
    EXPECT_TRUE(script->TakesPictures());
    // What the recorder writes reads back as the same command.
    for (const ScriptCommand& command : script->commands) {
        SCOPED_TRACE(FormatCommand(command));
        const auto again = ParseSessionScript(FormatCommand(command), error);
        ASSERT_TRUE(again) << error;
        // The comparison is between formatted texts, so a command has to keep the same written
        // form after being read back.
        EXPECT_EQ(FormatCommand(again->commands.at(0)), FormatCommand(command));
    }
}

TEST(SessionScript, ARecordingsHeaderAndEndMarkerReadBackAsWritten) {
    RecordedStart start;
    // The largest 64-bit unsigned value, which would be lost if the seed passed through a signed
    // integer or a double.
    start.seed = 18446744073709551615ull;
    start.scene = "City";
    start.width = 960;
    start.height = 540;
    start.settings = {"CityGuided=0", "Sound=-1"};
    RecordedStart plain;  // the default start: no scene word
    plain.seed = 7;
    for (const RecordedStart& written : {start, plain}) {
        // The end marker must equal the frames played: 40 from the frames command plus 30 from
        // half a second of waiting makes 70. The comment line after the header adds nothing.
        const std::string text = FormatRecordedHeader(written) +
                                 "\n# a comment\nframes 40\ndown mouse 3 4\nwait 0.5\nup mouse\n" +
                                 FormatEndMarker(70) + "\n";
        SCOPED_TRACE(text);
        std::string error;
        const std::optional<SessionScript> script = ParseSessionScript(text, error);
        ASSERT_TRUE(script) << error;
        ASSERT_TRUE(script->recorded);
        EXPECT_EQ(script->recorded->seed, written.seed);
        EXPECT_EQ(script->recorded->scene, written.scene);
        EXPECT_EQ(script->recorded->width, written.width);
        EXPECT_EQ(script->recorded->height, written.height);
        EXPECT_EQ(script->recorded->settings, written.settings);
        EXPECT_EQ(script->commands.size(), 4u);  // header and end marker are not commands
        EXPECT_EQ(script->Frames(), 70);
    }
    // An empty scene leaves its word out, but the size is written even when it is the default one,
    // so the replay does not depend on defaults.
    EXPECT_EQ(FormatRecordedHeader(plain), "recorded seed 7 size 1280 720");
}

// Parsing gives no script at all for a damaged recording, so no part of it can play. Errors about
// a single line carry its number; a missing end marker or a wrong frame count concerns the whole
// file and has none.
TEST(SessionScript, RefusesABrokenRecordingWhole) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"recorded seed 1\nframes 5\n", "the recording has no end marker: it was cut short"},
        {"recorded seed 1\nframes 5\nend 6\n",
         "the recording plays 5 frames, but its end marker says 6"},
        {"recorded seed 1\nframes 5\nend 5\nframes 1\n",
         "line 4: nothing may follow the end marker of a recording"},
        {"frames 5\nrecorded seed 1\nend 5\n",
         "line 2: a recording's header belongs on its first line"},
        {"frames 5\nend 5\n",
         "line 2: an end marker closes a recording, and this script has no header"},
        {"recorded seed 1\nend five\n", "line 2: the end marker is 'end FRAMES'"},
        {"recorded scene City\nend 0\n", "line 1: a recording's header names its seed"},
        {"recorded seed -1\nend 0\n", "line 1: the header's seed '-1' is not a whole number"},
        {"recorded seed 1 size 640\nend 0\n", "line 1: the header's 'size' has no value"},
        {"recorded seed 1 size 8 8\nend 0\n",
         "line 1: the header's size '8 8' is not a window size"},
        {"recorded seed 1 setting Guided\nend 0\n",
         "line 1: the header's setting 'Guided' is not KEY=NUMBER"},
        {"recorded seed 1 speed 2\nend 0\n", "line 1: 'speed' is not part of a recording's header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseSessionScript(c.text, error));
        // The full message is compared, so rewording an error in the parser means changing it here
        // as well.
        EXPECT_EQ(error, c.error);
    }
}

TEST(SessionScript, RefusesBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\njump 3", "line 2: unknown command 'jump'"},
        {"wait", "line 1: 'wait' takes 1 argument, not 0"},
        {"tap 10", "line 1: 'tap' takes 2 arguments, not 1"},
        {"frames 2 3", "line 1: 'frames' takes 1 argument, not 2"},
        {"wait soon", "line 1: 'soon' is not a number of seconds"},
        {"wait -1", "line 1: '-1' is not a number of seconds"},
        {"frames 1.5", "line 1: '1.5' is not a number of frames"},
        {"tap 1921 5", "line 1: the point 1921 5 is outside the 1920 x 1080 canvas"},
        {"tap 5 -1", "line 1: the point 5 -1 is outside the 1920 x 1080 canvas"},
        {"tap 5 nan", "line 1: '5 nan' is not a point"},
        {"down 10 5 5", "line 1: pointer id '10' is not one of 0..9 or mouse"},
        {"up x", "line 1: pointer id 'x' is not one of 0..9 or mouse"},
        {"key NoSuchKey down", "line 1: 'NoSuchKey' is not an SDL key name"},
        {"key Space pressed", "line 1: a key goes 'down' or 'up', not 'pressed'"},
        {"hold Stick 2 0", "line 1: a joystick is held at X Y in -1..1, not '2 0'"},
        {"shot picture.jpg", "line 1: a picture is a .png file, not 'picture.jpg'"},
        {"\n\n# x\nexpect a ~ 3", "line 4: '~' is not one of == != < <= > >="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // The texts end without a newline, so the last line must be read even when nothing
        // terminates it.
        EXPECT_FALSE(ParseSessionScript(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(SessionScript, AMissingFileIsNamed) {
    std::string error;
    // An unreadable file fails the same way as a bad script: an empty result and a message in
    // error, here with the path and no line number.
    EXPECT_FALSE(LoadSessionScript("/nonexistent/session.txt", error));
    EXPECT_EQ(error, "cannot read the script /nonexistent/session.txt");
}

}  // namespace
}  // namespace app
