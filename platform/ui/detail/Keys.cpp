/*
 * Translates between Qt key codes and virtual keys, builds the key data of key messages and
 * remembers which keys are down. Letters, digits and function keys are converted by their distance
 * from the first of their range, keypad keys by a switch, and the rest by a search of kKeys, which
 * serves both directions. KeyFlags puts its word together from ScanCodeOf and IsExtendedKey. The
 * down state is a table apart, written by SetKeyDown and read by IsKeyDown; the conversions do not
 * use it.
 */
#include "platform/ui/detail/Keys.h"

#include <array>
#include <utility>

#include "platform/ui/UiConstants.h"

namespace platform::ui::detail {
namespace {

struct KeyPair {
    int qt;
    UINT vk;
};

// Order matters where two Qt keys share a virtual key: QtKeyOf takes the first match, so VK_TAB
// gives Key_Tab and not Key_Backtab, and 0xBB gives Key_Equal and not Key_Plus.
constexpr std::array kKeys{
    KeyPair{Qt::Key_Backspace, VK_BACK},
    KeyPair{Qt::Key_Tab, VK_TAB},
    KeyPair{Qt::Key_Backtab, VK_TAB},
    KeyPair{Qt::Key_Return, VK_RETURN},
    KeyPair{Qt::Key_Enter, VK_RETURN},
    KeyPair{Qt::Key_Shift, VK_SHIFT},
    KeyPair{Qt::Key_Control, VK_CONTROL},
    KeyPair{Qt::Key_Alt, VK_MENU},
    KeyPair{Qt::Key_Pause, VK_PAUSE},
    KeyPair{Qt::Key_CapsLock, VK_CAPITAL},
    KeyPair{Qt::Key_Escape, VK_ESCAPE},
    KeyPair{Qt::Key_Space, VK_SPACE},
    KeyPair{Qt::Key_PageUp, VK_PRIOR},
    KeyPair{Qt::Key_PageDown, VK_NEXT},
    KeyPair{Qt::Key_End, VK_END},
    KeyPair{Qt::Key_Home, VK_HOME},
    KeyPair{Qt::Key_Left, VK_LEFT},
    KeyPair{Qt::Key_Up, VK_UP},
    KeyPair{Qt::Key_Right, VK_RIGHT},
    KeyPair{Qt::Key_Down, VK_DOWN},
    KeyPair{Qt::Key_Insert, VK_INSERT},
    KeyPair{Qt::Key_Delete, VK_DELETE},
    KeyPair{Qt::Key_NumLock, VK_NUMLOCK},
    KeyPair{Qt::Key_ScrollLock, VK_SCROLL},
    // The punctuation keys of a US keyboard (the platform's OEM keys).
    KeyPair{Qt::Key_Semicolon, 0xBA},
    KeyPair{Qt::Key_Colon, 0xBA},
    KeyPair{Qt::Key_Equal, 0xBB},
    KeyPair{Qt::Key_Plus, 0xBB},
    KeyPair{Qt::Key_Comma, 0xBC},
    KeyPair{Qt::Key_Less, 0xBC},
    KeyPair{Qt::Key_Minus, 0xBD},
    KeyPair{Qt::Key_Underscore, 0xBD},
    KeyPair{Qt::Key_Period, 0xBE},
    KeyPair{Qt::Key_Greater, 0xBE},
    KeyPair{Qt::Key_Slash, 0xBF},
    KeyPair{Qt::Key_Question, 0xBF},
    KeyPair{Qt::Key_QuoteLeft, 0xC0},
    KeyPair{Qt::Key_BracketLeft, 0xDB},
    KeyPair{Qt::Key_Backslash, 0xDC},
    KeyPair{Qt::Key_BracketRight, 0xDD},
    KeyPair{Qt::Key_Apostrophe, 0xDE},
    KeyPair{Qt::Key_QuoteDbl, 0xDE},
};

// Set-1 scan codes of the main block, indexed by virtual key (0 = none). Linux evdev codes of
// these keys have the same values.
constexpr std::array<std::pair<UINT, UINT>, 64> kScan{{
    {VK_ESCAPE, 0x01},   {'1', 0x02},      {'2', 0x03},      {'3', 0x04},        {'4', 0x05},      {'5', 0x06},
    {'6', 0x07},         {'7', 0x08},      {'8', 0x09},      {'9', 0x0A},        {'0', 0x0B},      {VK_BACK, 0x0E},
    {VK_TAB, 0x0F},      {'Q', 0x10},      {'W', 0x11},      {'E', 0x12},        {'R', 0x13},      {'T', 0x14},
    {'Y', 0x15},         {'U', 0x16},      {'I', 0x17},      {'O', 0x18},        {'P', 0x19},      {VK_RETURN, 0x1C},
    {VK_CONTROL, 0x1D},  {'A', 0x1E},      {'S', 0x1F},      {'D', 0x20},        {'F', 0x21},      {'G', 0x22},
    {'H', 0x23},         {'J', 0x24},      {'K', 0x25},      {'L', 0x26},        {VK_SHIFT, 0x2A}, {'Z', 0x2C},
    {'X', 0x2D},         {'C', 0x2E},      {'V', 0x2F},      {'B', 0x30},        {'N', 0x31},      {'M', 0x32},
    {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38},  {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A}, {VK_F1, 0x3B},    {VK_F2, 0x3C},
    {VK_F3, 0x3D},       {VK_F4, 0x3E},    {VK_F5, 0x3F},    {VK_F6, 0x40},      {VK_F7, 0x41},    {VK_F8, 0x42},
    {VK_F9, 0x43},       {VK_F10, 0x44},   {VK_HOME, 0x47},  {VK_UP, 0x48},      {VK_PRIOR, 0x49}, {VK_SUBTRACT, 0x4A},
    {VK_LEFT, 0x4B},     {VK_RIGHT, 0x4D}, {VK_ADD, 0x4E},   {VK_END, 0x4F},
}};

}  // namespace

UINT VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    // The keypad is tried first because its digits and signs have the same Qt codes as the main
    // block, and only the modifier tells them apart: Key_5 gives VK_NUMPAD0 + 5 with it and '5'
    // without. Keypad keys not handled here, such as Enter or the arrows, fall through to the
    // common lookups.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + static_cast<UINT>(qtKey - Qt::Key_0);
        switch (qtKey) {
            case Qt::Key_Asterisk:
                return VK_MULTIPLY;
            case Qt::Key_Plus:
                return VK_ADD;
            case Qt::Key_Minus:
                return VK_SUBTRACT;
            case Qt::Key_Slash:
                return VK_DIVIDE;
            case Qt::Key_Period:
            case Qt::Key_Comma:
                return VK_DECIMAL;
            default:
                break;
        }
    }
    // Both sides number these ranges without gaps, so the offset carries over: Key_C is 2 past
    // Key_A and gives 'A' + 2, which is 'C'.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<UINT>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<UINT>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return 0;
}

// Goes back from a virtual key to one Qt key, though several may lead to it. For keypad keys the
// KeypadModifier is added to *modifiers, other bits being kept; without it VirtualKeyOf would take
// the result for a key of the main block. `modifiers` may be null, and then that distinction is
// lost.
int QtKeyOf(UINT vk, Qt::KeyboardModifiers* modifiers) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
    // 23 past VK_F1 is F24, the same upper end as in VirtualKeyOf.
    if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    const auto keypad = [&](int key) {
        if (modifiers) *modifiers |= Qt::KeypadModifier;
        return key;
    };
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return keypad(Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0));
    switch (vk) {
        case VK_MULTIPLY:
            return keypad(Qt::Key_Asterisk);
        case VK_ADD:
            return keypad(Qt::Key_Plus);
        case VK_SUBTRACT:
            return keypad(Qt::Key_Minus);
        case VK_DIVIDE:
            return keypad(Qt::Key_Slash);
        case VK_DECIMAL:
            return keypad(Qt::Key_Period);
        default:
            break;
    }
    for (const KeyPair& k : kKeys)
        if (k.vk == vk) return k.qt;
    return 0;
}

// Gives the scan code without the extended bit, which KeyFlags adds. Insert is answered by the
// switch with 0x52, the left arrow by the table with 0x4B.
UINT ScanCodeOf(UINT vk) {
    switch (vk) {  // keys whose scan code is that of another key, with the extended bit
        case VK_INSERT:
            return 0x52;
        case VK_DELETE:
            return 0x53;
        case VK_NEXT:
            return 0x51;
        case VK_DOWN:
            return 0x50;
        case VK_DIVIDE:
            return 0x35;
        default:
            break;
    }
    for (const auto& [key, scan] : kScan)
        if (key == vk) return scan;
    return 0;
}

// These keys share a scan code with a keypad key or, for VK_DIVIDE, with the main slash key, so
// the extended bit is what tells the two apart in the key data.
bool IsExtendedKey(UINT vk) {
    switch (vk) {
        case VK_INSERT:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_DIVIDE:
            return true;
        default:
            return false;
    }
}

namespace {
std::array<bool, 256> g_down{};
}

// Codes of 256 and above are dropped here and reported as up by IsKeyDown, so neither function
// indexes past the table.
void SetKeyDown(UINT vk, bool down) {
    if (vk < g_down.size()) g_down[vk] = down;
}

bool IsKeyDown(UINT vk) {
    return vk < g_down.size() && g_down[vk];
}

// The release of the left arrow, for example, starts as scan code 0x4B, becomes 0x014B with
// KF_EXTENDED and 0xC14B with KF_REPEAT and KF_UP. A key with no known scan code leaves the low
// byte 0 and still gets its other flags.
UINT KeyFlags(UINT vk, bool keyUp, bool autoRepeat, bool altDown) {
    UINT flags = ScanCodeOf(vk);
    if (IsExtendedKey(vk)) flags |= KF_EXTENDED;
    if (altDown) flags |= KF_ALTDOWN;
    if (keyUp || autoRepeat) flags |= KF_REPEAT;  // the key was down before this message
    if (keyUp) flags |= KF_UP;
    return flags;
}

}  // namespace platform::ui::detail
