// The windowing layer the viewer stands on: one captionless, top-most window over the
// primary monitor (or an ordinary window) with a double-buffered GL context, a queue of
// messages taken without waiting, the buffer swap and a short sleep. One implementation
// file per windowing system.
#pragma once

#include "viewer/screen.h"

// Keys are named by virtual-key codes: a letter by its upper-case character code and a
// digit-row digit by its character code, whatever Shift or Caps Lock say.
constexpr int vk_escape = 0x1B;
constexpr int vk_shift = 0x10;
constexpr int vk_control = 0x11;
constexpr int vk_menu = 0x12;  // Alt
constexpr int vk_left = 0x25;
constexpr int vk_up = 0x26;
constexpr int vk_right = 0x27;
constexpr int vk_down = 0x28;
constexpr int vk_numpad0 = 0x60;  // keypad digits are vk_numpad0 + digit
constexpr int vk_f1 = 0x70;       // function keys are vk_f1 + n - 1
constexpr int vk_none = 0;        // a key with no code here

enum class messagekind {
    keydown,     // a key pressed or auto-repeated; code is its virtual-key code
    syskeydown,  // the same with Alt held: the system's, not a command
    close,       // the user or the system asks the window to close
    resize,      // an ordinary window's drawing area changed size; clientarea() has it
    quit,        // posted by postquitmessage; code is the exit code
};

struct windowmessage {
    messagekind kind;
    int code;
};

// Connects to the display and reads the primary monitor's rectangle, at 0, 0 with its
// video mode's size. The first call of this layer.
bool readdesktop(screenrect& desktop);

// fullscreen: captionless and untitled over the desktop, made top-most by placetopmost.
// windowed: decorated, resizable and titled, placed by the window manager.
enum class windowstyle { fullscreen, windowed };
constexpr const char* windowtitle = "formwright";

// Creates the window with its GL context, its drawing area the size of area (and, full
// screen, at its place): RGBA, double-buffered, 16 depth and 16 alpha bits asked for,
// whatever the system gives taken. A hidden window serves tests and benchmarks.
bool openwindow(const screenrect& area, bool visible, windowstyle style = windowstyle::fullscreen);

// The drawing area's size now, at 0, 0.
screenrect clientarea();

// One line saying why the last failing call above failed.
const char* platformerror();

void makecontextcurrent();
void releasecontext();

// Puts the window above all others at area's place and size, and shows it if visible.
void placetopmost(const screenrect& area);

// Takes the next pending message without waiting; false when none is pending.
bool peekmessage(windowmessage& message);

// Queues the quit message; the loop takes it on its next turn, before anything else.
void postquitmessage(int code);

// The system's own handling of a message the program passes on. Returns its result.
int defaultmessage(const windowmessage& message);

void swapbuffers();
void sleepms(int milliseconds);

// Destroys the window and disconnects from the display.
void closewindow();

// Interrupts from outside that end the program the way Escape does: on POSIX the first
// SIGINT, SIGTERM or SIGHUP, on Windows the console's Ctrl-C, Ctrl-Break or closing. A
// second one ends the program at once, leaving no temporary file behind. Installed
// before any file is touched.
void watchinterrupts();

// The exit status the first interrupt asks for (128 + the signal's number on POSIX,
// STATUS_CONTROL_C_EXIT on Windows), or 0 while none has come.
int interruptstatus();

// Called when the program cannot go on and must end at once: the display or the window
// lost from outside (status 1, what says so in a few words), or the system's session
// ending (the platform's status, what null). It keeps the work and ends the process; it
// never returns. Called from inside the windowing layer, never during a generation.
using endhandler = void (*)(void* context, int status, const char* what);
void onforcedend(endhandler handler, void* context);
