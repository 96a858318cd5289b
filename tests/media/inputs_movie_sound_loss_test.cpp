// A movie whose sound device fails while it plays (a sound server that goes away): the player
// says so in one line, goes on without sound and keeps the picture running. The failing device is
// a small audio sink element of this test, ranked above every other so that the player's automatic
// sink picks it; there is no sound server here to take away.
#include <gst/base/gstbasesink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "GlContextFixture.h"
#include "MediaFixtures.h"
#include "TempDataFolder.h"
#include "platform/ofGstUtils.h"
#include "platform/ofVideoPlayer.h"

using namespace media_fixtures;
using namespace std::chrono_literals;

namespace {
using Lines = std::vector<std::string>;

// The sink renders this many buffers, then fails as a device that has gone does.
std::atomic<int> buffersBeforeFailure{20};

struct FailingSink {
    GstBaseSink parent;
    int rendered;
};
struct FailingSinkClass {
    GstBaseSinkClass parent;
};
G_DEFINE_TYPE(FailingSink, failing_sink, GST_TYPE_BASE_SINK)

GstFlowReturn failingSinkRender(GstBaseSink* sink, GstBuffer*) {
    auto* self = reinterpret_cast<FailingSink*>(sink);
    if (++self->rendered <= buffersBeforeFailure) return GST_FLOW_OK;
    GST_ELEMENT_ERROR(sink, RESOURCE, WRITE, ("The sound server went away"), (nullptr));
    return GST_FLOW_ERROR;
}

void failing_sink_class_init(FailingSinkClass* klass) {
    static GstStaticPadTemplate sinkTemplate =
        GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("audio/x-raw"));
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_set_static_metadata(element, "Failing audio sink", "Sink/Audio",
                                          "Plays a while, then fails like a lost sound device", "tests");
    GST_BASE_SINK_CLASS(klass)->render = failingSinkRender;
}
void failing_sink_init(FailingSink* self) {
    self->rendered = 0;
    gst_base_sink_set_sync(GST_BASE_SINK(self), TRUE);
}

// Registers the sink at the top rank while alive, and takes it out of the automatic choice after.
class FailingSoundDevice {
public:
    FailingSoundDevice() {
        ofGstInit();
        gst_element_register(nullptr, "vsynthfailingsink", GST_RANK_PRIMARY + 1000, failing_sink_get_type());
    }
    ~FailingSoundDevice() {
        if (GstElementFactory* factory = gst_element_factory_find("vsynthfailingsink")) {
            gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_NONE);
            gst_object_unref(factory);
        }
    }
};

class MovieSoundLoss : public GlContextFixture {
protected:
    TempDataFolder data;
    void SetUp() override {
        GlContextFixture::SetUp();
        data.write("movies/.keep", "");
        ASSERT_TRUE(makeFourColourMovie(data.path() + "movies/four.mp4", 64, 48, 3.0));
    }
};

TEST_F(MovieSoundLoss, ALostSoundDeviceLeavesThePictureRunningWithOneLine) {
    FailingSoundDevice device;
    ofVideoPlayer player;
    ASSERT_TRUE(player.load("movies/four.mp4"));
    player.setLoopState(OF_LOOP_NORMAL);
    player.play();
    StdoutCapture out;
    // Well past the failure (20 buffers of sound are a fraction of a second), the frames go on.
    float position = 0.0f;
    int framesAfterFailure = 0;
    const bool ranOn = updateUntil([&] { player.update(); },
                                   [&] {
                                       position = player.getPosition();
                                       if (!out.lines().empty() && player.isFrameNew()) ++framesAfterFailure;
                                       return framesAfterFailure > 15 && position > 0.5f;
                                   },
                                   15s);
    EXPECT_TRUE(ranOn) << "position " << position << ", frames after the failure " << framesAfterFailure;
    EXPECT_TRUE(player.isPlaying());
    const Lines lines = out.lines();
    ASSERT_EQ(lines.size(), 1u) << out.text();
    EXPECT_EQ(lines[0].rfind("[warning] ofVideoPlayer: \"movies/four.mp4\": the sound output failed (The sound "
                             "server went away",
                             0),
              0u)
        << lines[0];
    EXPECT_NE(lines[0].find("); playing on without sound"), std::string::npos) << lines[0];
}
}  // namespace
