// A PipeWire camera for the capture tests: one Video/Source node that drives itself at 30 frames a
// second (or FPS) and delivers a width x height RGBx picture in one solid colour, the way a camera node of
// the PipeWire daemon (V4L2, libcamera) does: it offers one fixed format, fills a buffer of its
// own stream on each tick and skips a tick when every buffer is out with a consumer, so that no
// consumer that comes, stalls or goes (however it leaves) can hold it up.
//   camera_producer NAME WIDTH HEIGHT RRGGBB [FPS]
// Runs until TERM or INT; connects to the PipeWire server that XDG_RUNTIME_DIR names. The node is
// named "camera_producer" (a consumer's target-object) and described as NAME (the device's name).
#include <pipewire/pipewire.h>
#include <signal.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct camera {
    struct pw_main_loop* loop;
    struct pw_stream* stream;
    struct spa_hook listener;
    struct spa_source* timer;
    int width, height, fps;
    unsigned char rgbx[4];
};

// One tick of the camera's clock: the stream is asked for a frame (it is its graph's driver).
static void on_tick(void* data, uint64_t expirations) {
    (void)expirations;
    struct camera* camera = data;
    pw_stream_trigger_process(camera->stream);
}

// Fills a free buffer, if there is one, with the colour and hands it on.
static void on_process(void* data) {
    struct camera* camera = data;
    struct pw_buffer* buffer = pw_stream_dequeue_buffer(camera->stream);
    if (!buffer) return;  // all buffers are with consumers: this tick is skipped
    struct spa_data* plane = &buffer->buffer->datas[0];
    const int stride = camera->width * 4;
    const uint32_t size = (uint32_t)(stride * camera->height);
    if (plane->data && plane->maxsize >= size) {
        unsigned char* pixels = plane->data;
        for (uint32_t at = 0; at < size; at += 4) memcpy(pixels + at, camera->rgbx, 4);
        plane->chunk->offset = 0;
        plane->chunk->stride = stride;
        plane->chunk->size = size;
    } else {
        plane->chunk->size = 0;
    }
    pw_stream_queue_buffer(camera->stream, buffer);
}

static void on_state_changed(void* data, enum pw_stream_state old, enum pw_stream_state state, const char* error) {
    (void)old;
    struct camera* camera = data;
    if (state == PW_STREAM_STATE_ERROR) fprintf(stderr, "camera_producer: stream error: %s\n", error ? error : "");
    struct timespec tick = {0, 0}, interval = {0, 0};
    if (state == PW_STREAM_STATE_STREAMING) {
        tick.tv_nsec = 1;
        interval.tv_nsec = 1000000000L / camera->fps;
    }
    pw_loop_update_timer(pw_main_loop_get_loop(camera->loop), camera->timer, &tick, &interval, false);
}

// The format is fixed: once a consumer links, the buffers are sized for one picture.
static void on_param_changed(void* data, uint32_t id, const struct spa_pod* param) {
    struct camera* camera = data;
    if (param == NULL || id != SPA_PARAM_Format) return;
    uint8_t storage[1024];
    struct spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof storage);
    const int stride = camera->width * 4;
    const struct spa_pod* params[1];
    params[0] = spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size,
        SPA_POD_Int(stride * camera->height), SPA_PARAM_BUFFERS_stride, SPA_POD_Int(stride),
        SPA_PARAM_BUFFERS_dataType, SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd)));
    pw_stream_update_params(camera->stream, params, 1);
}

static const struct pw_stream_events stream_events = {
    PW_VERSION_STREAM_EVENTS,
    .state_changed = on_state_changed,
    .param_changed = on_param_changed,
    .process = on_process,
};

static void on_quit(void* data, int signal_number) {
    (void)signal_number;
    struct camera* camera = data;
    pw_main_loop_quit(camera->loop);
}

int main(int argc, char* argv[]) {
    if (argc != 5 && argc != 6) {
        fprintf(stderr, "usage: camera_producer NAME WIDTH HEIGHT RRGGBB [FPS]\n");
        return 2;
    }
    struct camera camera;
    memset(&camera, 0, sizeof camera);
    camera.width = atoi(argv[2]);
    camera.height = atoi(argv[3]);
    camera.fps = argc == 6 ? atoi(argv[5]) : 30;
    const unsigned long colour = strtoul(argv[4], NULL, 16);
    if (camera.width <= 0 || camera.height <= 0 || camera.fps <= 1) {
        fprintf(stderr, "camera_producer: %s x %s at %s fps is not a camera\n", argv[2], argv[3],
                argc == 6 ? argv[5] : "30");
        return 2;
    }
    camera.rgbx[0] = (unsigned char)(colour >> 16);
    camera.rgbx[1] = (unsigned char)(colour >> 8);
    camera.rgbx[2] = (unsigned char)colour;
    camera.rgbx[3] = 0xff;

    pw_init(&argc, &argv);
    camera.loop = pw_main_loop_new(NULL);
    struct pw_loop* loop = pw_main_loop_get_loop(camera.loop);
    pw_loop_add_signal(loop, SIGINT, on_quit, &camera);
    pw_loop_add_signal(loop, SIGTERM, on_quit, &camera);
    camera.timer = pw_loop_add_timer(loop, on_tick, &camera);
    camera.stream = pw_stream_new_simple(
        loop, "camera_producer",
        pw_properties_new(PW_KEY_NODE_NAME, "camera_producer", PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                          "Capture", PW_KEY_MEDIA_ROLE, "Camera", PW_KEY_NODE_DESCRIPTION, argv[1], NULL),
        &stream_events, &camera);

    uint8_t storage[1024];
    struct spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof storage);
    struct spa_video_info_raw format;
    memset(&format, 0, sizeof format);
    format.format = SPA_VIDEO_FORMAT_RGBx;
    format.size.width = (uint32_t)camera.width;
    format.size.height = (uint32_t)camera.height;
    format.framerate.num = (uint32_t)camera.fps;
    format.framerate.denom = 1;
    const struct spa_pod* params[1];
    params[0] = spa_format_video_raw_build(&builder, SPA_PARAM_EnumFormat, &format);
    if (pw_stream_connect(camera.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                          PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS, params, 1) < 0) {
        fprintf(stderr, "camera_producer: couldn't connect to PipeWire\n");
        return 1;
    }
    pw_main_loop_run(camera.loop);
    pw_stream_destroy(camera.stream);
    pw_main_loop_destroy(camera.loop);
    pw_deinit();
    return 0;
}
