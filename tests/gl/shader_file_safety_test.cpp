// Shader files that are no files: a FIFO or a device under a shader's name is refused at once with
// one line naming it, instead of blocking the program's start for ever; and includes that multiply
// (files including the next one twice over), an include of 300 MB and a long text after an include
// are refused within a bound of depth and size, reading no more than the bound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BoundedChild.h"
#include "FifoFile.h"
#include "GlContextFixture.h"
#include "TempDataFolder.h"
#include "platform/ofShader.h"

namespace {
class ShaderFiles : public GlContextFixture {
protected:
    TempDataFolder data;
    void SetUp() override {
        GlContextFixture::SetUp();
        data.write("shadersGL3/probe.vert", kPassThroughVertexShader);
    }
};

TEST_F(ShaderFiles, AFifoOrADeviceInPlaceOfAFragmentShaderIsRefused) {
    FifoFile fifo(data, "shadersGL3/fifo.frag");
    ASSERT_TRUE(fifo.made());
    std::filesystem::create_symlink("/dev/null", data.path() + "shadersGL3/null.frag");
    for (const char* name : {"fifo", "null"}) {
        SCOPED_TRACE(name);
        const std::string frag = std::string("shadersGL3/") + name + ".frag";
        ofShader shader;
        StdoutCapture out;
        EXPECT_FALSE(shader.load("shadersGL3/probe.vert", frag));
        EXPECT_EQ(out.lines(), std::vector<std::string>{"[ error ] ofShader: couldn't read the fragment shader " +
                                                        frag + ": it is not a regular file"});
        EXPECT_FALSE(shader.isLoaded());
    }
    EXPECT_FALSE(fifo.blocked()) << "the load opened the FIFO and waited for a writer";
}

// Files that include the next one twice, `levels` deep under shadersGL3/<name>.frag: each level
// doubles what the shader would expand to.
void writeIncludeBomb(const TempDataFolder& data, const std::string& name, int levels) {
    data.write("shadersGL3/" + name + ".frag",
               "#version 150\nout vec4 c;\n#pragma include \"" + name + "0.glsl\"\nvoid main() { c = vec4(1.0); }\n");
    for (int level = 0; level < levels; ++level) {
        const std::string next = name + std::to_string(level + 1) + ".glsl";
        std::string text = "float f" + std::to_string(level) + "() { return 0.0; }\n";
        if (level + 1 < levels) text += "#pragma include \"" + next + "\"\n#pragma include \"" + next + "\"\n";
        data.write("shadersGL3/" + name + std::to_string(level) + ".glsl", text);
    }
}

TEST_F(ShaderFiles, IncludesThatMultiplyAreRefusedWithinABoundAndKeepThePreviousProgram) {
    writeIncludeBomb(data, "deep", 40);
    writeIncludeBomb(data, "wide", 15);  // within the depth bound: the size bound stops it
    // One file of 200000 bytes included ten times.
    std::string big;
    while (big.size() < 200000) big += "// " + std::string(76, '-') + "\n";
    data.write("shadersGL3/big.glsl", big.substr(0, 200000));
    std::string tenTimes = "#version 150\nout vec4 c;\n";
    for (int i = 0; i < 10; ++i) tenTimes += "#pragma include \"big.glsl\"\n";
    data.write("shadersGL3/tenTimes.frag", tenTimes + "void main() { c = vec4(1.0); }\n");
    data.write("shadersGL3/good.frag", "#version 150\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    // An include of 300 MB (sparse: it takes no disk), refused by its size before it is read.
    data.write("shadersGL3/huge.frag", "#version 150\nout vec4 c;\n#pragma include \"huge.glsl\"\n");
    data.write("shadersGL3/huge.glsl", "");
    std::filesystem::resize_file(data.path() + "shadersGL3/huge.glsl", 300u << 20);
    // 3 MiB of text after a small include: all of it counts toward the bound.
    data.write("shadersGL3/small.glsl", "float f() { return 0.0; }\n");
    std::string after = "#version 150\nout vec4 c;\n#pragma include \"small.glsl\"\n";
    while (after.size() < (3u << 20)) after += "// " + std::string(76, '-') + "\n";
    data.write("shadersGL3/after.frag", after + "void main() { c = vec4(1.0); }\n");

    struct Case {
        const char* name;
        const char* says;  // the whole line, or its end when it starts with "..."
    };
    const Case cases[] = {
        {"deep",
         "shadersGL3/deep15.glsl line 2: shadersGL3/deep16.glsl would nest the includes of shadersGL3/deep.frag "
         "more than 16 deep"},
        {"wide", "... would expand shadersGL3/wide.frag to more than 1048576 bytes"},
        {"tenTimes",
         "shadersGL3/tenTimes.frag line 8: shadersGL3/big.glsl would expand shadersGL3/tenTimes.frag to more than "
         "1048576 bytes"},
        {"huge",
         "shadersGL3/huge.frag line 3: shadersGL3/huge.glsl would expand shadersGL3/huge.frag to more than 1048576 "
         "bytes"},
        {"after", "... shadersGL3/after.frag would expand shadersGL3/after.frag to more than 1048576 bytes"},
    };
    // Expanded in a child process first, which a loader expanding without end cannot hang.
    const auto expanded = runInBoundedChild([&] {
        std::ostringstream report;
        for (const Case& c : cases) {
            const std::string path = std::string("shadersGL3/") + c.name + ".frag";
            std::string source = data.read(path), label;
            if (!resetPeakMemory()) return std::string("the peak memory could not be reset");
            StdoutCapture out;
            const bool ok = ofShader::expandIncludes(path, source, label);
            report << c.name << ": " << (ok ? "expanded" : "refused") << ", peak grew by "
                   << (peakMemoryGrowthKb() > 64 * 1024 ? "more than" : "at most") << " 64 MB, " << out.lines().size()
                   << " line(s)\n";
        }
        return report.str();
    });
    ASSERT_TRUE(expanded) << "the include expansion did not end within 60 s";
    EXPECT_EQ(*expanded,
              "deep: refused, peak grew by at most 64 MB, 1 line(s)\n"
              "wide: refused, peak grew by at most 64 MB, 1 line(s)\n"
              "tenTimes: refused, peak grew by at most 64 MB, 1 line(s)\n"
              "huge: refused, peak grew by at most 64 MB, 1 line(s)\n"
              "after: refused, peak grew by at most 64 MB, 1 line(s)\n");

    // Loaded as the program loads its shaders: one line, and the program held before stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofShader shader;
        ASSERT_TRUE(shader.load("shadersGL3/probe.vert", "shadersGL3/good.frag"));
        const unsigned int program = shader.getProgram();
        StdoutCapture out;
        EXPECT_FALSE(shader.load("shadersGL3/probe.vert", std::string("shadersGL3/") + c.name + ".frag"));
        const std::vector<std::string> lines = out.lines();
        ASSERT_EQ(lines.size(), 1u) << out.text();
        const std::string says = c.says, prefix = "[ error ] ofShader: ";
        if (says.rfind("...", 0) == 0) {
            EXPECT_EQ(lines[0].rfind(prefix + "shadersGL3/" + c.name, 0), 0u) << lines[0];
            EXPECT_EQ(lines[0].substr(lines[0].size() - (says.size() - 3)), says.substr(3)) << lines[0];
        } else {
            EXPECT_EQ(lines[0], prefix + says);
        }
        EXPECT_EQ(shader.getProgram(), program);
    }
}
}  // namespace
