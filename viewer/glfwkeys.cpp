// GLFW key events as window messages: GLFW names keys by their US positions, and the
// virtual keys the program reads follow the layout's letters.
#include <GLFW/glfw3.h>

#include "viewer/platform_glfw.h"

namespace {

// The letter a one-character key name is, upper-case; 0 for anything else.
int asciiletter(const char* name)
{
    if (!name || name[0] == '\0' || name[1] != '\0')
        return 0;
    if (name[0] >= 'a' && name[0] <= 'z')
        return name[0] - 'a' + 'A';
    if (name[0] >= 'A' && name[0] <= 'Z')
        return name[0];
    return 0;
}

// A key name that is one ASCII character but no letter: a comma, a digit, a bracket.
bool asciisymbol(const char* name)
{
    const auto c = static_cast<unsigned char>(name ? name[0] : 0);
    return c != 0 && c < 0x80 && name[1] == '\0' && asciiletter(name) == 0;
}

// GLFW's key tokens name US positions, and name is the character the key types in the
// active layout, if known. Letters follow the layout, as virtual keys do: a key is the
// letter it types, and a letter position typing a symbol there is none. A letter position
// that types another script's letter keeps its US letter, and digit-row digits stay by
// position, as virtual keys do.
int virtualkey(int key, const char* name)
{
    if (const int letter = asciiletter(name))
        return letter;
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return asciisymbol(name) ? vk_none : key;
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return key;
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9)
        return vk_numpad0 + (key - GLFW_KEY_KP_0);
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F24)
        return vk_f1 + (key - GLFW_KEY_F1);
    switch (key) {
        case GLFW_KEY_ESCAPE: return vk_escape;
        case GLFW_KEY_LEFT_SHIFT:
        case GLFW_KEY_RIGHT_SHIFT: return vk_shift;
        case GLFW_KEY_LEFT_CONTROL:
        case GLFW_KEY_RIGHT_CONTROL: return vk_control;
        case GLFW_KEY_LEFT_ALT:
        case GLFW_KEY_RIGHT_ALT: return vk_menu;
        case GLFW_KEY_LEFT: return vk_left;
        case GLFW_KEY_UP: return vk_up;
        case GLFW_KEY_RIGHT: return vk_right;
        case GLFW_KEY_DOWN: return vk_down;
        default: return vk_none;
    }
}

}  // namespace

windowmessage keymessage(int key, int mods, const char* name)
{
    const messagekind kind = (mods & GLFW_MOD_ALT) ? messagekind::syskeydown : messagekind::keydown;
    return {kind, virtualkey(key, name)};
}
