// Session scripts: every command read as written, and bad lines refused before anything runs,
// with their line number.
#include <gtest/gtest.h>

#include "SessionScript.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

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
        "key Space down\n"
        "hold MoveStick -1 0.5\n"
        "release MoveStick\n"
        "shot a.png\n"
        "expect debris >= 3\n",
        error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 12u);
    const auto& c = script->commands;
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_EQ(c[0].frames, 30);  // game seconds at 60 frames a second
    EXPECT_EQ(c[1].kind, Kind::Frames);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].name, "DemoBtn");
    EXPECT_EQ(c[3].x, 1920.0f);
    EXPECT_EQ(c[4].pointer, 2);
    EXPECT_EQ(c[4].x, 100.5f);
    EXPECT_EQ(c[6].kind, Kind::Up);
    EXPECT_TRUE(c[7].down);
    EXPECT_EQ(c[8].x, -1.0f);
    EXPECT_EQ(c[8].y, 0.5f);
    EXPECT_EQ(c[10].name, "a.png");
    EXPECT_EQ(c[11].op, ">=");
    EXPECT_EQ(c[11].value, "3");
    EXPECT_TRUE(script->TakesPictures());
    // What the recorder writes reads back as the same command.
    for (const ScriptCommand& command : c) {
        SCOPED_TRACE(FormatCommand(command));
        const auto again = ParseSessionScript(FormatCommand(command), error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(FormatCommand(again->commands.at(0)), FormatCommand(command));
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
        {"down 10 5 5", "line 1: pointer id '10' is not one of 0..9"},
        {"up x", "line 1: pointer id 'x' is not one of 0..9"},
        {"key NoSuchKey down", "line 1: 'NoSuchKey' is not an SDL key name"},
        {"key Space pressed", "line 1: a key goes 'down' or 'up', not 'pressed'"},
        {"hold Stick 2 0", "line 1: a joystick is held at X Y in -1..1, not '2 0'"},
        {"shot picture.jpg", "line 1: a picture is a .png file, not 'picture.jpg'"},
        {"\n\n# x\nexpect a ~ 3", "line 4: '~' is not one of == != < <= > >="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseSessionScript(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(SessionScript, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(LoadSessionScript("/nonexistent/session.txt", error));
    EXPECT_EQ(error, "cannot read the script /nonexistent/session.txt");
}

}  // namespace
}  // namespace app
