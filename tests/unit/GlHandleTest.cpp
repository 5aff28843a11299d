// The owner of GL objects, on a GL table whose entry points only record what they were asked.
#include "platform/render/GlHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::GlApi;

// What the fake entry points were called with: "DeleteTextures 7", ...
std::vector<std::string> g_calls;
// One counter serves all kinds of object, so a name is unique within a test whichever entry point
// made it.
GLuint g_next = 1;

void record(const char* what, GLuint name) { g_calls.push_back(std::string(what) + " " + std::to_string(name)); }

// The generating entries ignore the requested count and write a single name, and the deleting ones
// log only the first name, so this table suits callers that handle one object at a time.
GlApi recordingApi()
{
    GlApi gl;
    gl.GenTextures = [](GLsizei, GLuint* n) { *n = g_next++; };
    gl.GenBuffers = [](GLsizei, GLuint* n) { *n = g_next++; };
    gl.GenVertexArrays = [](GLsizei, GLuint* n) { *n = g_next++; };
    gl.GenSamplers = [](GLsizei, GLuint* n) { *n = g_next++; };
    gl.GenFramebuffers = [](GLsizei, GLuint* n) { *n = g_next++; };
    gl.GenRenderbuffers = [](GLsizei, GLuint* n) { *n = g_next++; };
    gl.CreateProgram = [] { return g_next++; };
    gl.CreateShader = [](GLenum) { return g_next++; };
    gl.DeleteTextures = [](GLsizei, const GLuint* n) { record("DeleteTextures", *n); };
    gl.DeleteBuffers = [](GLsizei, const GLuint* n) { record("DeleteBuffers", *n); };
    gl.DeleteVertexArrays = [](GLsizei, const GLuint* n) { record("DeleteVertexArrays", *n); };
    gl.DeleteSamplers = [](GLsizei, const GLuint* n) { record("DeleteSamplers", *n); };
    gl.DeleteFramebuffers = [](GLsizei, const GLuint* n) { record("DeleteFramebuffers", *n); };
    gl.DeleteRenderbuffers = [](GLsizei, const GLuint* n) { record("DeleteRenderbuffers", *n); };
    gl.DeleteProgram = [](GLuint n) { record("DeleteProgram", n); };
    gl.DeleteShader = [](GLuint n) { record("DeleteShader", n); };
    return gl;
}

class GlHandleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log and the counter are globals that outlive a test. Without this reset, the names
        // and calls expected below would depend on which tests ran before.
        g_calls.clear();
        g_next = 1;
    }
    GlApi gl = recordingApi();
};

// Creates a handle in an inner scope and reports what its destruction logged. The name is copied
// out first because the handle is gone when the message is built. Exactly one call is returned as
// it stands; anything else gives a text such as "calls: 0 for 3", which cannot match an expected
// entry.
template <class Handle>
std::string deletedBy(const GlApi& gl)
{
    g_calls.clear();
    GLuint name = 0;
    {
        Handle h = Handle::create(gl);
        name = h.get();
    }
    return g_calls.size() == 1 ? g_calls[0]
                               : "calls: " + std::to_string(g_calls.size()) + " for " + std::to_string(name);
}

TEST_F(GlHandleTest, EachKindIsDeletedOnceThroughItsOwnEntryPoint)
{
    // Clearing the log does not reset the counter, so the names climb from 1 to 7 and these lines
    // depend on their order.
    EXPECT_EQ(deletedBy<platform::GlTexture>(gl), "DeleteTextures 1");
    EXPECT_EQ(deletedBy<platform::GlBuffer>(gl), "DeleteBuffers 2");
    EXPECT_EQ(deletedBy<platform::GlVertexArray>(gl), "DeleteVertexArrays 3");
    EXPECT_EQ(deletedBy<platform::GlSampler>(gl), "DeleteSamplers 4");
    EXPECT_EQ(deletedBy<platform::GlFramebuffer>(gl), "DeleteFramebuffers 5");
    EXPECT_EQ(deletedBy<platform::GlRenderbuffer>(gl), "DeleteRenderbuffers 6");
    EXPECT_EQ(deletedBy<platform::GlProgramName>(gl), "DeleteProgram 7");
    g_calls.clear();
    {
        // A shader needs its stage at creation, so it goes through createShader and not the
        // template above. It takes the next name, 8.
        platform::GlShader shader = platform::createShader(gl, GL_VERTEX_SHADER);
    }
    EXPECT_EQ(g_calls, std::vector<std::string>{"DeleteShader 8"});
}

TEST_F(GlHandleTest, MovingHandsOverTheObjectAndAssigningDeletesTheOldOne)
{
    {
        platform::GlTexture a = platform::GlTexture::create(gl);  // 1
        platform::GlTexture b = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(b.get(), 1u);
        platform::GlTexture c = platform::GlTexture::create(gl);  // 2
        c = std::move(b);                                         // 2 goes now, 1 lives on in c
        EXPECT_EQ(g_calls, std::vector<std::string>{"DeleteTextures 2"});
        EXPECT_EQ(c.get(), 1u);
    }
    // Leaving the scope adds only the deletion of 1 by c; a and b were emptied by the moves and
    // log nothing.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"DeleteTextures 2", "DeleteTextures 1"}));
}

TEST_F(GlHandleTest, AnEmptyOrResetHandleDeletesNothingMore)
{
    {
        platform::GlBuffer none;
        // Name 0 means no object in GL, so a handle given it has nothing to delete.
        platform::GlBuffer adopted(gl, 0);
        platform::GlBuffer buffer = platform::GlBuffer::create(gl);
        buffer.reset();
        // The first reset already deleted name 1 and left the handle empty, so this one must not
        // log a second deletion.
        buffer.reset();
        EXPECT_FALSE(buffer);
    }
    // The single entry covers all three handles, including their destructors at the end of the
    // scope.
    EXPECT_EQ(g_calls, std::vector<std::string>{"DeleteBuffers 1"});
}

}  // namespace
