// Shader files that are no files: a FIFO or a device under a shader's name is refused at once with
// one line naming it, instead of blocking the program's start for ever.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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
}  // namespace
