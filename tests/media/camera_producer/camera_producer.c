// A PipeWire camera for the capture tests: one Video/Source node that drives itself at 30 frames a
// second (or FPS) and delivers an RGBx picture in one solid colour, the way a camera node of the
// PipeWire daemon (V4L2, libcamera) does: it offers one format at one size (or at a few sizes, the
// consumer picking one), fills a buffer of its own stream on each tick and skips a tick when every
// buffer is out with a consumer, so that no consumer that comes, stalls or goes (however it
// leaves) can hold it up.
//   camera_producer NAME WIDTHxHEIGHT[,WIDTHxHEIGHT...] RRGGBB [FPS [one-consumer]]
// Runs until TERM or INT; connects to the PipeWire server that XDG_RUNTIME_DIR names. The node is
// named "camera_producer" (a consumer's target-object) and described as NAME (the device's name).
//
// With "one-consumer" it serves one consumer at a time, as a V4L2 device does that a capture has
// open: while one consumer is linked, a second one that gets linked is refused, its node destroyed
// (its stream ends with an error at once, as a capture that finds the device busy does).
#include <pipewire/pipewire.h>
#include <signal.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_SIZES 4

struct camera {
    struct pw_main_loop* loop;
    struct pw_context* context;
    struct pw_core* core;
    struct pw_registry* registry;
    struct spa_hook registry_listener;
    struct pw_stream* stream;
    struct spa_hook listener;
    struct spa_source* timer;
    int width, height, fps;  // the size negotiated (at first the first one offered)
    struct spa_rectangle sizes[MAX_SIZES];
    int size_count;
    unsigned char rgbx[4];
    int one_consumer;
    uint32_t served_link;  // the link of the consumer served, SPA_ID_INVALID while none is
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

// Once a consumer links, the buffers are sized for one picture at the size it chose.
static void on_param_changed(void* data, uint32_t id, const struct spa_pod* param) {
    struct camera* camera = data;
    if (param == NULL || id != SPA_PARAM_Format) return;
    struct spa_video_info_raw chosen;
    memset(&chosen, 0, sizeof chosen);
    if (spa_format_video_raw_parse(param, &chosen) >= 0 && chosen.size.width > 0 && chosen.size.height > 0) {
        camera->width = (int)chosen.size.width;
        camera->height = (int)chosen.size.height;
    }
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

// One consumer at a time: the first link from this node is served, a second while it lasts refused.
static void on_global(void* data, uint32_t id, uint32_t permissions, const char* type, uint32_t version,
                      const struct spa_dict* props) {
    (void)permissions;
    (void)version;
    struct camera* camera = data;
    if (!camera->one_consumer || strcmp(type, PW_TYPE_INTERFACE_Link) != 0 || props == NULL) return;
    const char* output = spa_dict_lookup(props, PW_KEY_LINK_OUTPUT_NODE);
    const char* input = spa_dict_lookup(props, PW_KEY_LINK_INPUT_NODE);
    if (output == NULL || input == NULL || (uint32_t)atoi(output) != pw_stream_get_node_id(camera->stream)) return;
    if (camera->served_link == SPA_ID_INVALID) {
        camera->served_link = id;
        return;
    }
    fprintf(stderr, "camera_producer: busy: consumer node %s refused\n", input);
    pw_registry_destroy(camera->registry, (uint32_t)atoi(input));
}

static void on_global_remove(void* data, uint32_t id) {
    struct camera* camera = data;
    if (id == camera->served_link) camera->served_link = SPA_ID_INVALID;
}

static const struct pw_registry_events registry_events = {
    PW_VERSION_REGISTRY_EVENTS,
    .global = on_global,
    .global_remove = on_global_remove,
};

static void on_quit(void* data, int signal_number) {
    (void)signal_number;
    struct camera* camera = data;
    pw_main_loop_quit(camera->loop);
}

// Reads "WxH[,WxH...]" into the camera's sizes; 0 when it is not that.
static int read_sizes(struct camera* camera, const char* text) {
    camera->size_count = 0;
    while (camera->size_count < MAX_SIZES) {
        int width = 0, height = 0, used = 0;
        if (sscanf(text, "%dx%d%n", &width, &height, &used) != 2 || width <= 0 || height <= 0) return 0;
        camera->sizes[camera->size_count++] = SPA_RECTANGLE((uint32_t)width, (uint32_t)height);
        text += used;
        if (*text == '\0') return 1;
        if (*text++ != ',') return 0;
    }
    return 0;
}

// The one format offered: RGBx at the first size, or at any of the sizes, at the frame rate.
static const struct spa_pod* offered_format(struct camera* camera, struct spa_pod_builder* builder) {
    struct spa_pod_frame object, choice;
    spa_pod_builder_push_object(builder, &object, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_add(builder, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
                        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format, SPA_POD_Id(SPA_VIDEO_FORMAT_RGBx),
                        0);
    spa_pod_builder_prop(builder, SPA_FORMAT_VIDEO_size, 0);
    if (camera->size_count == 1) {
        spa_pod_builder_rectangle(builder, camera->sizes[0].width, camera->sizes[0].height);
    } else {
        // An enumeration: its default first, then every choice.
        spa_pod_builder_push_choice(builder, &choice, SPA_CHOICE_Enum, 0);
        spa_pod_builder_rectangle(builder, camera->sizes[0].width, camera->sizes[0].height);
        for (int i = 0; i < camera->size_count; ++i)
            spa_pod_builder_rectangle(builder, camera->sizes[i].width, camera->sizes[i].height);
        spa_pod_builder_pop(builder, &choice);
    }
    spa_pod_builder_add(builder, SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&SPA_FRACTION((uint32_t)camera->fps, 1)),
                        0);
    return spa_pod_builder_pop(builder, &object);
}

int main(int argc, char* argv[]) {
    if (argc < 4 || argc > 6 || (argc == 6 && strcmp(argv[5], "one-consumer") != 0)) {
        fprintf(stderr, "usage: camera_producer NAME WIDTHxHEIGHT[,WIDTHxHEIGHT...] RRGGBB [FPS [one-consumer]]\n");
        return 2;
    }
    struct camera camera;
    memset(&camera, 0, sizeof camera);
    camera.fps = argc >= 5 ? atoi(argv[4]) : 30;
    camera.one_consumer = argc == 6;
    camera.served_link = SPA_ID_INVALID;
    const unsigned long colour = strtoul(argv[3], NULL, 16);
    if (!read_sizes(&camera, argv[2]) || camera.fps <= 1) {
        fprintf(stderr, "camera_producer: %s at %s fps is not a camera\n", argv[2], argc >= 5 ? argv[4] : "30");
        return 2;
    }
    camera.width = (int)camera.sizes[0].width;
    camera.height = (int)camera.sizes[0].height;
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
    camera.context = pw_context_new(loop, NULL, 0);
    camera.core = camera.context ? pw_context_connect(camera.context, NULL, 0) : NULL;
    if (camera.core == NULL) {
        fprintf(stderr, "camera_producer: couldn't connect to PipeWire\n");
        return 1;
    }
    // Only a camera that serves one consumer watches the links (a registry gets word of every object).
    if (camera.one_consumer) {
        camera.registry = pw_core_get_registry(camera.core, PW_VERSION_REGISTRY, 0);
        pw_registry_add_listener(camera.registry, &camera.registry_listener, &registry_events, &camera);
    }
    camera.stream = pw_stream_new(camera.core, "camera_producer",
                                  pw_properties_new(PW_KEY_NODE_NAME, "camera_producer", PW_KEY_MEDIA_CLASS,
                                                    "Video/Source", PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                    "Capture", PW_KEY_MEDIA_ROLE, "Camera", PW_KEY_NODE_DESCRIPTION,
                                                    argv[1], NULL));
    pw_stream_add_listener(camera.stream, &camera.listener, &stream_events, &camera);

    uint8_t storage[1024];
    struct spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof storage);
    const struct spa_pod* params[1];
    params[0] = offered_format(&camera, &builder);
    if (pw_stream_connect(camera.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                          PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS, params, 1) < 0) {
        fprintf(stderr, "camera_producer: couldn't connect to PipeWire\n");
        return 1;
    }
    pw_main_loop_run(camera.loop);
    pw_stream_destroy(camera.stream);
    if (camera.registry) pw_proxy_destroy((struct pw_proxy*)camera.registry);
    pw_core_disconnect(camera.core);
    pw_context_destroy(camera.context);
    pw_main_loop_destroy(camera.loop);
    pw_deinit();
    return 0;
}
