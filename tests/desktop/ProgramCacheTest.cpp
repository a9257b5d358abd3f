/*
 * Compiles small GL programs through a ProgramCache on a temporary folder and tells from its load
 * and store counts whether a program came from disk or from the compiler. The tests also draw with
 * the programs and read a pixel back, so a loaded binary has to work and not just be counted.
 * Reuse is shown by opening a second cache on the same folder. The damage cases rewrite the stored
 * file between two caches, and the last test has no usable folder.
 */
#include "render/ProgramCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "DesktopFixture.h"
#include "render/GlProgram.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Testing {

namespace {

// A triangle over the whole view in one colour.
constexpr const char* kVertex =
    "const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));\n"
    "void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }\n";
constexpr const char* kFragment =
    "uniform vec4 uColor;\nout vec4 fragColor;\nvoid main() { fragColor = uColor; }\n";
// Takes the same uniform but swaps red and blue: red (1, 0, 0, 1) comes out as (0, 0, 1, 1), so a
// mix-up with kFragment's program would show.
constexpr const char* kOtherFragment =
    "uniform vec4 uColor;\nout vec4 fragColor;\nvoid main() { fragColor = uColor.bgra; }\n";

// Gives an empty path both for no entry and for several, so a non-empty answer means exactly one.
std::filesystem::path OnlyFileIn(const std::filesystem::path& folder) {
    std::filesystem::path found;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        found = entry.path();
        ++files;
    }
    return files == 1 ? found : std::filesystem::path();
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a cache opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

class ProgramCacheTest : public DesktopFixture {
protected:
    // LeakSanitizer's check at the exit of the process can crash among Mesa's threads as they wind
    // down, the shader cache's now among them; done here, while they wait, it checks the same.
    static void TearDownTestSuite() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_do_leak_check();
#endif
    }
    // Mesa offers program binaries only with its shader cache on (the other tests keep it off), here
    // in a folder of the test's own. (Each test runs in a process of its own under ctest.)
    void SetUp() override {
        // Both variables have to be set before the base SetUp, which creates the host whose GL
        // start-up they are meant for.
        setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
        static TempFolder mesaCache;  // Mesa opens it once a process
        setenv("MESA_SHADER_CACHE_DIR", mesaCache.path().c_str(), 1);
        DesktopFixture::SetUp();
        // A skip in the base returns only from the base; without this check the GL call below
        // would run with no host.
        if (IsSkipped()) return;
        // The corners come from gl_VertexID, so no attributes are set up, but a core profile still
        // refuses to draw without a vertex array bound.
        glGenVertexArrays(1, &vao_);
    }
    void TearDown() override {
        // Comes before the base TearDown, which destroys the host; vao_ is still 0 when the test
        // was skipped.
        if (vao_) glDeleteVertexArrays(1, &vao_);
        DesktopFixture::TearDown();
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        unsetenv("MESA_SHADER_CACHE_DIR");
    }

    // The colour `program` draws with `color` in its uniform.
    Engine::Color32 Draw(Render::GlProgram& program, const Engine::Color& color) {
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        program.Use();
        program.Set("uColor", color);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        unsigned char pixel[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return {pixel[0], pixel[1], pixel[2], 255};
    }

    // Apart from data_, which is given to the host, so that OnlyFileIn counts just what the test's
    // own caches store.
    TempFolder folder_;
    GLuint vao_ = 0;
};

TEST_F(ProgramCacheTest, AKeptProgramIsLoadedNextTimeInsteadOfCompiledAndDrawsAlike) {
    Render::ProgramCache first(folder_.path());
    ASSERT_TRUE(first.enabled()) << "Mesa's GL offers program binaries";
    Render::GlProgram compiled(kVertex, kFragment, &first);
    EXPECT_EQ(first.loads(), 0);
    EXPECT_EQ(first.stores(), 1);
    EXPECT_FALSE(OnlyFileIn(folder_.path()).empty());
    EXPECT_TRUE(Near(Draw(compiled, {1.0f, 0.0f, 0.0f, 1.0f}), {255, 0, 0, 255}));

    Render::ProgramCache next(folder_.path());
    Render::GlProgram loaded(kVertex, kFragment, &next);
    EXPECT_EQ(next.loads(), 1);
    EXPECT_EQ(next.stores(), 0);
    // Green where the first program drew red, so the loaded binary must take its uniform anew.
    EXPECT_TRUE(Near(Draw(loaded, {0.0f, 1.0f, 0.0f, 1.0f}), {0, 255, 0, 255}));

    // Other sources are another program: compiled and kept beside the first.
    Render::GlProgram other(kVertex, kOtherFragment, &next);
    EXPECT_EQ(next.loads(), 1);
    EXPECT_EQ(next.stores(), 1);
    EXPECT_TRUE(Near(Draw(other, {1.0f, 0.0f, 0.0f, 1.0f}), {0, 0, 255, 255}));
}

TEST_F(ProgramCacheTest, ADamagedFileIsNeverGivenToTheDriverButCompiledAgainAndReplaced) {
    const struct {
        const char* name;
        std::function<std::string(std::string)> damage;
    } cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut in half", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"last byte of the binary changed",
         [](std::string bytes) {
             // XOR with a non-zero mask changes the byte whatever it held, and the file keeps its
             // size.
             bytes.back() ^= 0x5a;
             return bytes;
         }},
        {"a byte of the key changed",
         [](std::string bytes) {
             bytes[40] ^= 0x01;
             return bytes;
         }},
        {"a longer binary", [](std::string bytes) { return bytes + "extra"; }},
        {"not one of ours", [](std::string bytes) { return std::string(bytes.size(), 'x'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        {
            // The block ends the program and its cache before the file is damaged.
            Render::ProgramCache cache(folder.path());
            Render::GlProgram kept(kVertex, kFragment, &cache);
        }
        const std::filesystem::path file = OnlyFileIn(folder.path());
        ASSERT_FALSE(file.empty());
        Write(file, c.damage(Read(file)));

        Render::ProgramCache damaged(folder.path());
        Render::GlProgram compiled(kVertex, kFragment, &damaged);
        EXPECT_EQ(damaged.loads(), 0);
        EXPECT_EQ(damaged.stores(), 1);
        EXPECT_TRUE(Near(Draw(compiled, {0.0f, 0.0f, 1.0f, 1.0f}), {0, 0, 255, 255}));

        // A load here shows that the store above replaced the damaged file with a usable one.
        Render::ProgramCache mended(folder.path());
        Render::GlProgram loaded(kVertex, kFragment, &mended);
        EXPECT_EQ(mended.loads(), 1);
    }
}

TEST_F(ProgramCacheTest, WithoutAFolderOrWhereItCannotBeMadeNothingIsKeptAndAllStillDraws) {
    // Braces are needed: with parentheses this line would declare a function.
    Render::ProgramCache none{std::filesystem::path()};
    EXPECT_FALSE(none.enabled());
    Render::GlProgram compiled(kVertex, kFragment, &none);
    EXPECT_EQ(none.stores(), 0);
    EXPECT_TRUE(Near(Draw(compiled, {1.0f, 1.0f, 0.0f, 1.0f}), {255, 255, 0, 255}));

    // Below a file: no folder can be made there.
    Write(folder_.path() / "file", "x");
    Render::ProgramCache blocked(folder_.path() / "file" / "programs");
    Render::GlProgram unkept(kVertex, kFragment, &blocked);
    EXPECT_EQ(blocked.stores(), 0);
    EXPECT_TRUE(Near(Draw(unkept, {0.0f, 1.0f, 1.0f, 1.0f}), {0, 255, 255, 255}));
}

}  // namespace Testing
