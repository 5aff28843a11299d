// The input-script reader: what a line may say, what the file may be, and how a refusal reads.
#include "platform/input/ScriptInput.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::ScriptInput;
using Kind = ScriptInput::Command::Kind;
namespace fs = std::filesystem;

// The refusals cover values below or above the range, text that is no number, too few arguments
// and words left over.
TEST(ScriptInput, RefusesValuesOutOfRangeOrNotNumbers)
{
    struct Case {
        const char* line;
        const char* mentions;  // the message names the command
    };
    // Zero is refused for waitaim and for the length of a hold, though "wait 0" is accepted in the
    // next test. 99999999999 does not fit a 32-bit int and must be refused, not wrapped. 100001 is
    // one past the largest coordinate accepted.
    const Case cases[] = {
        {"waitaim -2147483648", "waitaim"},
        {"waitaim 0", "waitaim"},
        {"waitaim foo", "waitaim"},
        {"waitaim 99999999999", "waitaim"},
        {"waitaim 10 20", "unexpected '20'"},
        {"wait -1", "wait"},
        {"wait 1.5", "wait"},
        {"wait", "wait"},
        {"hold 1 2 -5", "hold"},
        {"hold 1 2 0", "hold"},
        {"hold 1 2", "hold"},
        {"move 3e38 240", "move"},
        {"move 240 -3e38", "move"},
        {"down nan 1", "down"},
        {"down inf 1", "down"},
        {"down 100001 1", "down"},
        {"click design 1x 2", "click"},
        {"up design 1", "up"},
        {"touch down -1 1 1", "touch"},
        {"touch down 99999999999 1 1", "touch"},
        {"touch press 1 1 1", "press"},
        {"touch down 1 1", "touch"},
        {"jump", "unknown command 'jump'"},
        {"back now", "unexpected 'now'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_FALSE(ScriptInput::parse(std::string("wait 1\n") + c.line + "\n", "s.txt", error));
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // starts-with check.
        EXPECT_EQ(error.rfind("s.txt:2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(ScriptInput, TakesValuesAtTheEdgesOfTheirRanges)
{
    struct Case {
        const char* line;
        Kind kind;
        int frames;
        float x;
    };
    // A bare waitaim gets 36000 frames. The exponent form 1e2 is read as 100, and the \r that a
    // CRLF line end leaves behind is ignored like the tab.
    const Case cases[] = {
        {"wait 0", Kind::Wait, 0, 0.0f},
        {"wait 5184000", Kind::Wait, 5184000, 0.0f},
        {"waitaim", Kind::WaitAim, 36000, 0.0f},
        {"waitaim 1", Kind::WaitAim, 1, 0.0f},
        {"down -100000 100000", Kind::Event, 0, -100000.0f},
        {"move design 400.5 300", Kind::Event, 0, 400.5f},
        {"touch up 1000 design 1e2 2", Kind::Event, 0, 100.0f},
        {"\tback\r", Kind::Event, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const auto commands = ScriptInput::parse(c.line, "s.txt", error);
        ASSERT_TRUE(commands) << error;
        // This one is an ASSERT because the lines below index element 0.
        ASSERT_EQ(commands->size(), 1u);
        EXPECT_EQ((*commands)[0].kind, c.kind);
        EXPECT_EQ((*commands)[0].frames, c.frames);
        EXPECT_EQ((*commands)[0].event.position.x, c.x);
    }
    std::string error;
    EXPECT_FALSE(ScriptInput::parse("wait 5184001", "s.txt", error));
}

TEST(ScriptInput, MessageShowsNulAndControlCharactersEscapedAndWhole)
{
    std::string error;
    // The length is given because a plain C string would end at the NUL, leaving only "bad". The
    // 20 characters include the NUL and the newline.
    const std::string text = std::string("bad\0\x1b[31mword after\n", 20);
    EXPECT_FALSE(ScriptInput::parse(text, "s.txt", error));
    // The quoted word runs up to the space, past the NUL. Each control byte appears as four
    // printable characters, so the raw escape sequence never reaches a terminal.
    EXPECT_EQ(error, "s.txt:1: unknown command 'bad\\x00\\x1b[31mword'");
}

// A script file in a folder of its own, removed with it.
class ScriptFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_dir = fs::temp_directory_path() / ("solopool-script-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(ScriptFile, OnlyAPlainFileOfBoundedSizeIsRead)
{
    const fs::path fifo = m_dir / "fifo";
    // If the fifo could not be made, its case below would only test an absent path.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = m_dir / "big.txt";
    {
        // The inner scope closes the stream, so the whole file is on disk before its size matters.
        std::ofstream out(big);
        const std::string line(1023, '#');
        // A line is 1023 characters plus a newline, 1024 bytes. The <= adds one line more than
        // fits: a limit of 4096 would give 5 lines, 5120 bytes.
        for (std::size_t i = 0; i <= ScriptInput::kMaxScriptBytes / 1024; ++i) out << line << '\n';
    }
    struct Case {
        fs::path file;
        const char* mentions;
    };
    const Case cases[] = {
        {m_dir, "not a plain file"},        // a folder read as nothing before
        {fifo, "not a plain file"},         // no writer: opening blocked for ever before
        {"/dev/zero", "not a plain file"},  // read without end before
        {m_dir / "absent.txt", "cannot read"},
        {big, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string text, error;
        EXPECT_FALSE(ScriptInput::readScript(c.file, text, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_TRUE(text.empty());
    }
    const fs::path good = m_dir / "good.txt";
    // The temporary stream is closed at the end of this statement, before the file is read back.
    std::ofstream(good) << "wait 5\nquit\n";
    std::string text, error;
    ASSERT_TRUE(ScriptInput::readScript(good, text, error)) << error;
    EXPECT_EQ(text, "wait 5\nquit\n");
}

}  // namespace
