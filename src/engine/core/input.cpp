/*
 * Holds the keys, pointers and screen size of the current frame in one global state that the
 * static Input calls read and fill. Key and pointer fill calls tell the listener first and then
 * change the state, so it hears even those that are ignored. BeginFrame must run before a frame's
 * fill calls, because it wipes the flags they set. Held keys and pressed pointers carry over from
 * frame to frame.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {
constexpr int kKeyCount = static_cast<int>(Key::Count);
constexpr glm::vec2 kDefaultScreen{1280, 720};

struct InputState {
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> downNow{};
    std::array<bool, kKeyCount> upNow{};
    std::array<Pointer, Input::kMaxPointers> pointers{};
    int pointerCount = 0;
    glm::vec2 screen = kDefaultScreen;
    bool focusLost = false;
};
InputState g_input;

// Indexed by the value of Key, so the order must match the enum; a missing entry would still
// compile and shift or blank the names after it.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "None",    "A",         "B",          "C",           "D",
    "E",       "F",         "G",          "H",           "I",
    "J",       "K",         "L",          "M",           "N",
    "O",       "P",         "Q",          "R",           "S",
    "T",       "U",         "V",          "W",           "X",
    "Y",       "Z",         "0",          "1",           "2",
    "3",       "4",         "5",          "6",           "7",
    "8",       "9",         "Space",      "Return",      "Escape",
    "Tab",     "Backspace", "Left",       "Right",       "Up",
    "Down",    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt",  "F1",         "F2",          "F3",
    "F4",      "F5",        "F6",         "F7",          "F8",
    "F9",      "F10",       "F11",        "F12"};

// The sizes are compared first because std::equal takes its length from a alone. The casts matter
// since tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Key::None and values out of range give -1, so None can never be held or pressed.
int Index(Key key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeyCount ? i : -1;
}

// The result points into the shared array, and BeginFrame may move another pointer into that
// place.
Pointer* Find(int id) {
    for (int i = 0; i < g_input.pointerCount; ++i)
        if (g_input.pointers[i].id == id) return &g_input.pointers[i];
    return nullptr;
}

// A new pointer in the first free place, or none when every place is taken.
Pointer* AddPointer(int id) {
    if (g_input.pointerCount == Input::kMaxPointers) return nullptr;
    // A place past the count may still hold an earlier pointer, so it is reset before use.
    Pointer* p = &g_input.pointers[g_input.pointerCount++];
    *p = Pointer{};
    p->id = id;
    return p;
}
Input::FillListener g_listener;

void Heard(InputFill::Kind kind, Key key, int pointer, glm::vec2 position) {
    if (g_listener) g_listener(InputFill{kind, key, pointer, position});
}

void MovePointer(int id, glm::vec2 position) {
    Pointer* p = Find(id);
    if (!p) {
        // The mouse hovers without a press; it is listed so that UI can see where it is.
        p = AddPointer(id);
        if (!p) return;
        p->position = p->pressPosition = position;
        return;
    }
    // Adds up over the frame: moves from x 10 to 13 and then to 18 leave a delta of 8.
    p->delta += position - p->position;
    p->position = position;
}
}  // namespace

void Input::SetFillListener(FillListener listener) {
    g_listener = std::move(listener);
}

Key KeyFromName(std::string_view name) {
    // Starts past None, so the name "None" and unknown names both end at Key::None.
    for (int i = 1; i < kKeyCount; ++i)
        if (SameName(kKeyNames[i], name)) return static_cast<Key>(i);
    return Key::None;
}

std::string_view KeyName(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : "None";
}

bool Input::GetKey(Key key) {
    return Index(key) >= 0 && g_input.held[Index(key)];
}
bool Input::GetKeyDown(Key key) {
    return Index(key) >= 0 && g_input.downNow[Index(key)];
}
bool Input::GetKeyUp(Key key) {
    return Index(key) >= 0 && g_input.upNow[Index(key)];
}

int Input::pointerCount() {
    return g_input.pointerCount;
}
const Pointer& Input::pointer(int index) {
    // The index is not checked; it must be below pointerCount().
    return g_input.pointers[index];
}
const Pointer* Input::FindPointer(int id) {
    return Find(id);
}

glm::vec2 Input::screenSize() {
    return g_input.screen;
}
void Input::SetScreenSize(glm::vec2 pixels) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(pixels.x > 0 && pixels.y > 0) || pixels == g_input.screen) return;
    g_input.screen = pixels;
    Heard(InputFill::Kind::Screen, Key::None, 0, pixels);
}

bool Input::focusLostThisFrame() {
    return g_input.focusLost;
}

void Input::LoseFocus() {
    g_input.focusLost = true;
}

void Input::BeginFrame() {
    g_input.focusLost = false;
    g_input.downNow.fill(false);
    g_input.upNow.fill(false);
    // Packs the pressed pointers to the front in their old order: with the second of three
    // released, the third moves to index 1. kept never passes i, so no unread entry is
    // overwritten. Pointers released or only hovering last frame drop out here.
    int kept = 0;
    for (int i = 0; i < g_input.pointerCount; ++i) {
        Pointer p = g_input.pointers[i];
        if (!p.down) continue;
        p.pressedThisFrame = p.releasedThisFrame = false;
        p.delta = glm::vec2(0);
        g_input.pointers[kept++] = p;
    }
    g_input.pointerCount = kept;
}

void Input::PressKey(Key key) {
    Heard(InputFill::Kind::KeyDown, key, 0, glm::vec2(0));
    int i = Index(key);
    // A repeated press of a held key, such as keyboard auto-repeat, does not count as going down
    // again.
    if (i < 0 || g_input.held[i]) return;
    g_input.held[i] = true;
    g_input.downNow[i] = true;
}

void Input::ReleaseKey(Key key) {
    Heard(InputFill::Kind::KeyUp, key, 0, glm::vec2(0));
    int i = Index(key);
    if (i < 0 || !g_input.held[i]) return;
    // downNow is left alone, so a key pressed and released within one frame reports both.
    g_input.held[i] = false;
    g_input.upNow[i] = true;
}

void Input::PointerDown(int id, glm::vec2 position) {
    Heard(InputFill::Kind::PointerDown, Key::None, id, position);
    Pointer* p = Find(id);
    if (!p) {
        p = AddPointer(id);
        if (!p) return;
    } else if (p->down) {
        // A second press without a release counts as a move, which keeps the original
        // pressPosition.
        MovePointer(id, position);
        return;
    }
    // The entry may be new, hovering, or released earlier in this frame.
    p->down = true;
    p->pressedThisFrame = true;
    p->delta += position - p->position;
    p->position = p->pressPosition = position;
}

void Input::PointerMove(int id, glm::vec2 position) {
    Heard(InputFill::Kind::PointerMove, Key::None, id, position);
    MovePointer(id, position);
}

void Input::PointerUp(int id, glm::vec2 position) {
    Heard(InputFill::Kind::PointerUp, Key::None, id, position);
    Pointer* p = Find(id);
    // A release without a press changes nothing.
    if (!p || !p->down) return;
    p->delta += position - p->position;
    p->position = position;
    // The entry stays listed until the next BeginFrame, so readers can still see the release.
    p->down = false;
    p->releasedThisFrame = true;
}

void Input::Reset() {
    // The listener lives outside this state, so it stays set and is not told.
    g_input = InputState{};
}

}  // namespace engine
