// Finds the window of class "morphbreeder" from Win32, under the same Wine as the program,
// and prints what the tests check of it, one "name value" pair a line; with the argument
// "endsession", sends it the messages of the session's end instead, as the system does
// when the user logs off. Exits 1 when no window of that class exists.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// The program may end while it handles WM_ENDSESSION, so the reply is not waited for long.
void endsession(HWND window)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &result);
    SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &result);
    std::printf("sent 1\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const HWND window = FindWindowA("morphbreeder", nullptr);
    if (!window) {
        std::printf("found 0\n");
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "endsession") == 0) {
        endsession(window);
        return 0;
    }
    RECT outer;
    RECT client;
    RECT desktop;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    GetWindowRect(GetDesktopWindow(), &desktop);
    std::printf("found 1\n");
    std::printf("titlelength %d\n", GetWindowTextLengthA(window));
    std::printf("style 0x%08lx\n", static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)));
    std::printf("exstyle 0x%08lx\n", static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)));
    std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    std::printf("desktop %ld %ld %ld %ld\n", desktop.left, desktop.top, desktop.right, desktop.bottom);
    return 0;
}
