// The browser side of the windowing layer: the page's canvas is the window, at the page's
// size, with a WebGL 2 context; keys and size changes arrive as the page's events and wait
// in a queue until the frame takes them. The browser presents each frame itself.
#include "viewer/platform.h"

#include <emscripten/html5.h>

#include <cstring>
#include <deque>

namespace {

constexpr const char* canvas = "#canvas";

struct webwindow {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::deque<windowmessage> queue;
    const char* error = "";
};

webwindow& page()
{
    static webwindow w;
    return w;
}

// The page's size in CSS pixels, which the canvas is drawn at one to one.
screenrect pagesize()
{
    double width = 0, height = 0;
    emscripten_get_element_css_size("body", &width, &height);
    return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}

// A key is the letter it types, whatever the layout and Shift say; the digit row's keys
// are digits by position (so a layout that needs Shift for digits still has them).
int virtualkey(const EmscriptenKeyboardEvent& event)
{
    const char* key = event.key;
    if (key[0] != '\0' && key[1] == '\0') {
        if (key[0] >= 'a' && key[0] <= 'z')
            return key[0] - 'a' + 'A';
        if (key[0] >= 'A' && key[0] <= 'Z')
            return key[0];
    }
    const char* code = event.code;
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0')
        return code[5];
    if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' && code[7] == '\0')
        return vk_numpad0 + (code[6] - '0');
    if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        const int n = key[2] == '\0' ? key[1] - '0' : key[3] == '\0' ? (key[1] - '0') * 10 + key[2] - '0' : 0;
        if (n >= 1 && n <= 24)
            return vk_f1 + n - 1;
    }
    constexpr struct {
        const char* name;
        int code;
    } named[] = {{"Escape", vk_escape},  {"Shift", vk_shift}, {"Control", vk_control},  {"Alt", vk_menu},
                 {"ArrowLeft", vk_left}, {"ArrowUp", vk_up},  {"ArrowRight", vk_right}, {"ArrowDown", vk_down}};
    for (const auto& n : named)
        if (std::strcmp(key, n.name) == 0)
            return n.code;
    return vk_none;
}

// Keys the program knows are kept from the browser (a letter would otherwise start the
// page's find-as-you-type); with Control or Meta held they stay the browser's shortcuts.
EM_BOOL onkey(int, const EmscriptenKeyboardEvent* event, void*)
{
    const int code = virtualkey(*event);
    if (code == vk_none || event->ctrlKey || event->metaKey)
        return EM_FALSE;
    page().queue.push_back({event->altKey ? messagekind::syskeydown : messagekind::keydown, code});
    return EM_TRUE;
}

EM_BOOL onresize(int, const EmscriptenUiEvent*, void*)
{
    const screenrect size = pagesize();
    emscripten_set_canvas_element_size(canvas, size.right, size.bottom);
    page().queue.push_back({messagekind::resize, 0});
    return EM_FALSE;
}

}  // namespace

bool readdesktop(screenrect& desktop)
{
    desktop = pagesize();
    if (desktop.right > 0 && desktop.bottom > 0)
        return true;
    page().error = "the page has no size to draw at";
    return false;
}

bool openwindow(const screenrect& area, bool, windowstyle)
{
    emscripten_set_canvas_element_size(canvas, area.right, area.bottom);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;  // a window's alpha is not shown either
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    // Without the colour clear (key 0) the frames are drawn over each other.
    attributes.preserveDrawingBuffer = EM_TRUE;
    page().context = emscripten_webgl_create_context(canvas, &attributes);
    if (page().context <= 0) {
        page().error = "the browser gives no WebGL 2 context";
        return false;
    }
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onkey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onresize);
    return true;
}

screenrect clientarea()
{
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvas, &width, &height);
    return {0, 0, width, height};
}

const char* platformerror()
{
    return page().error;
}

void makecontextcurrent()
{
    emscripten_webgl_make_context_current(page().context);
}

void releasecontext()
{
    emscripten_webgl_make_context_current(0);
}

// A page has no stacking of its own to change.
void placetopmost(const screenrect&) {}

bool peekmessage(windowmessage& message)
{
    auto& queue = page().queue;
    if (queue.empty())
        return false;
    message = queue.front();
    queue.pop_front();
    return true;
}

void postquitmessage(int code)
{
    page().queue.push_front({messagekind::quit, code});
}

int defaultmessage(const windowmessage&)
{
    return 0;
}

// The browser shows what a frame drew when the frame's callback returns.
void swapbuffers() {}

// Frames come from the browser's animation frames, which do the waiting.
void sleepms(int) {}

void closewindow()
{
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    if (page().context > 0)
        emscripten_webgl_destroy_context(page().context);
    page().context = 0;
}

// A page gets no signals; closing its tab ends it with nothing to keep.
void watchinterrupts() {}

int interruptstatus()
{
    return 0;
}

void onforcedend(endhandler, void*) {}
