#include "input/bindings.h"

#include "core/log.h"
#include "core/translate.h"
#include "input/input.h"

#include <cctype>

// Built during static initialisation, which works because defaultBindings reads only constant
// tables of its own.
Bindings activeBindings = defaultBindings();

// Allegro's names of the keys it knows on every platform; the others read KEY<code>.
static const char* const KEY_NAMES[ALLEGRO_KEY_MAX] = {
    nullptr, "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
    "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "PAD 0", "PAD 1", "PAD 2", "PAD 3", "PAD 4", "PAD 5", "PAD 6", "PAD 7", "PAD 8",
    "PAD 9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "ESCAPE", "TILDE", "MINUS", "EQUALS", "BACKSPACE", "TAB", "OPENBRACE", "CLOSEBRACE",
    "ENTER", "SEMICOLON", "QUOTE", "BACKSLASH", "BACKSLASH2", "COMMA", "FULLSTOP", "SLASH",
    "SPACE", "INSERT", "DELETE", "HOME", "END", "PGUP", "PGDN", "LEFT", "RIGHT", "UP", "DOWN",
    "PAD /", "PAD *", "PAD -", "PAD +", "PAD DELETE", "PAD ENTER", "PRINTSCREEN", "PAUSE",
    // 94 to 214: keys of some keyboards only, read by number
};

// Indexed by code - ALLEGRO_KEY_MODIFIERS, so the order has to follow Allegro's modifier key
// codes, Left Shift first.
static const char* const MODIFIER_NAMES[] = {"LSHIFT", "RSHIFT", "LCTRL", "RCTRL", "ALT",
                                             "ALTGR",  "LWIN",   "RWIN",  "MENU",  "SCROLLLOCK",
                                             "NUMLOCK", "CAPSLOCK"};

// Gives a text for any code, falling back to the number. keyCodeOfName searches by comparing with
// these results, so the names have to be upper case with spaces, as normalised leaves them.
std::string keyName(int code) {
    if (code >= ALLEGRO_KEY_MODIFIERS && code < ALLEGRO_KEY_MAX)
        return MODIFIER_NAMES[code - ALLEGRO_KEY_MODIFIERS];
    if (code == ALLEGRO_KEY_PAD_EQUALS) return "PAD =";
    if (code > 0 && code < ALLEGRO_KEY_MAX && KEY_NAMES[code]) return KEY_NAMES[code];
    return "KEY" + std::to_string(code);
}

static bool keyTypesText(int code) {
    if (code >= ALLEGRO_KEY_A && code <= ALLEGRO_KEY_PAD_9) return true;
    if (code >= ALLEGRO_KEY_TILDE && code <= ALLEGRO_KEY_SPACE)
        return code != ALLEGRO_KEY_BACKSPACE && code != ALLEGRO_KEY_TAB &&
               code != ALLEGRO_KEY_ENTER;
    if (code >= ALLEGRO_KEY_PAD_SLASH && code <= ALLEGRO_KEY_PAD_DELETE) return true;
    switch (code) {
        case ALLEGRO_KEY_ABNT_C1: case ALLEGRO_KEY_YEN: case ALLEGRO_KEY_AT:
        case ALLEGRO_KEY_CIRCUMFLEX: case ALLEGRO_KEY_COLON2: case ALLEGRO_KEY_PAD_EQUALS:
        case ALLEGRO_KEY_BACKQUOTE: case ALLEGRO_KEY_SEMICOLON2:
            return true;
        default: break;
    }
    // The driver numbers the keys it has no name for from here: some type on some layouts.
    return code >= ALLEGRO_KEY_UNKNOWN && code < ALLEGRO_KEY_MODIFIERS;
}

bool typesText(const Binding& b) {
    if (b.pad || b.slot >= ALLEGRO_KEY_MODIFIERS || !keyTypesText(b.slot)) return false;
    switch (b.modifier) {
        case 0: case ALLEGRO_KEY_LSHIFT: case ALLEGRO_KEY_RSHIFT: case ALLEGRO_KEY_ALTGR:
        case ALLEGRO_KEY_CAPSLOCK: case ALLEGRO_KEY_NUMLOCK:
            return true;
        default: return false;
    }
}

// Upper case, with '_' read as a space: "pad_enter" is "PAD ENTER".
static std::string normalised(const std::string& name) {
    std::string out;
    // The cast is needed because toupper is undefined for negative values, which bytes outside
    // ASCII can be.
    for (char c : name) out += c == '_' ? ' ' : (char)std::toupper((unsigned char)c);
    return out;
}

static std::string trimmed(const std::string& s) {
    const size_t begin = s.find_first_not_of(" \t");
    // A blank text has no first character to keep; it comes back empty, and keyCodeOfName turns
    // that into 0.
    if (begin == std::string::npos) return "";
    return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

// Tries three readings in order, so a platform name wins over the same word from the driver:
// keyName's spelling, the driver's, then the number. KEY94 is already met in the first pass; KEY1
// is not, as keyName calls code 1 "A", and goes on to the number pass.
int keyCodeOfName(const std::string& name) {
    const std::string wanted = normalised(trimmed(name));
    if (wanted.empty()) return 0;
    for (int code = 1; code < ALLEGRO_KEY_MAX; ++code)
        if (keyName(code) == wanted) return code;
    // The names the keyboard driver itself gives ("Return", "Shift_L" on X11), once it runs.
    if (al_is_keyboard_installed()) {
        for (int code = 1; code < ALLEGRO_KEY_MAX; ++code) {
            const char* driverName = al_keycode_to_name(code);
            if (driverName && normalised(driverName) == wanted) return code;
        }
    }
    // Any key by number, KEY1 to KEY226.
    if (wanted.size() > 3 && wanted.size() <= 6 && wanted.compare(0, 3, "KEY") == 0) {
        // The length check leaves one to three digits, so code is at most 999 and cannot overflow.
        // KEY226 builds up as 2, 22, 226; KEY0 and KEY999 fail the range check below and give 0.
        int code = 0;
        for (size_t i = 3; i < wanted.size(); ++i) {
            if (!std::isdigit((unsigned char)wanted[i])) return 0;
            code = code * 10 + (wanted[i] - '0');
        }
        if (code > 0 && code < ALLEGRO_KEY_MAX) return code;
    }
    return 0;
}

struct MouseName {
    const char* name;
    const char* label;
    int slot;
};
static const MouseName MOUSE_NAMES[] = {
    {"MouseLeft", N_("Left button"), INPUT_SLOT_MOUSE1},
    {"MouseRight", N_("Right button"), INPUT_SLOT_MOUSE2},
    {"MouseMiddle", N_("Middle button"), INPUT_SLOT_MOUSE3},
    {"WheelUp", N_("Wheel up"), INPUT_SLOT_WHEEL_UP},
    {"WheelDown", N_("Wheel down"), INPUT_SLOT_WHEEL_DOWN},
};

// The pad's controls; the faces keep the names printed on them in every language.
static const MouseName PAD_NAMES[] = {
    {"PadLeftStickUp", N_("Left stick up"), INPUT_SLOT_PAD_UP},
    {"PadLeftStickDown", N_("Left stick down"), INPUT_SLOT_PAD_DOWN},
    {"PadLeftStickLeft", N_("Left stick left"), INPUT_SLOT_PAD_LEFT},
    {"PadLeftStickRight", N_("Left stick right"), INPUT_SLOT_PAD_RIGHT},
    {"PadUp", N_("D-pad up"), INPUT_SLOT_DPAD_UP},
    {"PadDown", N_("D-pad down"), INPUT_SLOT_DPAD_DOWN},
    {"PadLeft", N_("D-pad left"), INPUT_SLOT_DPAD_LEFT},
    {"PadRight", N_("D-pad right"), INPUT_SLOT_DPAD_RIGHT},
    {"PadA", nullptr, INPUT_SLOT_PAD_A},
    {"PadB", nullptr, INPUT_SLOT_PAD_B},
    {"PadX", nullptr, INPUT_SLOT_PAD_X},
    {"PadY", nullptr, INPUT_SLOT_PAD_Y},
    {"PadLeftShoulder", nullptr, INPUT_SLOT_PAD_LEFT_SHOULDER},
    {"PadRightShoulder", nullptr, INPUT_SLOT_PAD_RIGHT_SHOULDER},
    {"PadLeftTrigger", nullptr, INPUT_SLOT_PAD_LEFT_TRIGGER},
    {"PadRightTrigger", nullptr, INPUT_SLOT_PAD_RIGHT_TRIGGER},
    {"PadStart", nullptr, INPUT_SLOT_PAD_START},
    {"PadBack", nullptr, INPUT_SLOT_PAD_BACK},
    {"PadLeftStick", nullptr, INPUT_SLOT_PAD_LEFT_STICK},
    {"PadRightStick", nullptr, INPUT_SLOT_PAD_RIGHT_STICK},
};
// The faces as they are printed, in the order above from PadA on.
static const char* const PAD_FACES[] = {"A",  "B",  "X",  "Y",     "LB",   "RB",
                                        "LT", "RT", "Start", "Back", "LS", "RS"};
static const int PAD_FIRST_FACE = 8;

// The [Controls] value of an action with no pad control.
static const char* const NO_PAD_NAME = "PadNone";

// A pad control by name; 0 when it names none.
static int padSlotOfName(const std::string& name) {
    const std::string wanted = normalised(trimmed(name));
    for (const MouseName& m : PAD_NAMES)
        if (normalised(m.name) == wanted) return m.slot;
    return 0;
}


// A key or mouse input by name; 0 when it names none.
static int slotOfName(const std::string& name) {
    // The mouse table is spelled in mixed case, so both sides are normalised: "mouseleft" and
    // "MouseLeft" both become MOUSELEFT.
    const std::string wanted = normalised(trimmed(name));
    for (const MouseName& m : MOUSE_NAMES)
        if (normalised(m.name) == wanted) return m.slot;
    return keyCodeOfName(name);
}

// "SPACE", "ALT+ENTER": false when it is neither a key, a button nor a chord of keys.
static bool parseBinding(const std::string& text, Binding* out) {
    out->modifier = 0;
    out->slot = slotOfName(text);
    if (out->slot) return true;
    // A chord: the first '+' with a key before it ("PAD +" alone is a key, found above).
    for (size_t plus = text.find('+'); plus != std::string::npos; plus = text.find('+', plus + 1)) {
        // Each '+' is tried as the divider until both sides are keys. In "PAD ++A" the cut at the
        // first leaves "PAD ", which is no key, while the cut at the second gives PAD + and A.
        // keyCodeOfName does not search the mouse table, so a chord is made of two keys, and A+A
        // is refused because they are the same.
        const int modifier = keyCodeOfName(text.substr(0, plus));
        const int key = keyCodeOfName(text.substr(plus + 1));
        if (modifier && key && modifier != key) {
            out->modifier = modifier;
            out->slot = key;
            return true;
        }
    }
    return false;
}

// The mouse's or the pad's input in a slot, or null for a key.
static const MouseName* namedInput(const Binding& b) {
    // The pad flag has to match as well as the slot, so a slot is looked up only among inputs of
    // its own kind. The returned pointer goes into a static table and stays valid.
    for (const MouseName& m : MOUSE_NAMES)
        if (!b.pad && m.slot == b.slot) return &m;
    for (const MouseName& m : PAD_NAMES)
        if (b.pad && m.slot == b.slot) return &m;
    return nullptr;
}

// The reverse of parseBinding: key ENTER with modifier ALT gives "ALT+ENTER". Mouse and pad inputs
// return before the modifier is looked at, as parseBinding sets one only on keys.
std::string bindingName(const Binding& b) {
    if (const MouseName* m = namedInput(b)) return m->name;
    const std::string key = keyName(b.slot);
    return b.modifier ? keyName(b.modifier) + "+" + key : key;
}

// The words the screens show for keys, to be looked up with tr(); the letters,
// digits and F keys read as Allegro names them.
struct KeyWord {
    int code;
    const char* label;
};
static const KeyWord KEY_WORDS[] = {
    {ALLEGRO_KEY_ESCAPE, N_("Escape")},       {ALLEGRO_KEY_TILDE, N_("Tilde")},
    {ALLEGRO_KEY_MINUS, N_("Minus")},         {ALLEGRO_KEY_EQUALS, N_("Equals")},
    {ALLEGRO_KEY_BACKSPACE, N_("Backspace")}, {ALLEGRO_KEY_TAB, N_("Tab")},
    {ALLEGRO_KEY_OPENBRACE, N_("Openbrace")}, {ALLEGRO_KEY_CLOSEBRACE, N_("Closebrace")},
    {ALLEGRO_KEY_ENTER, N_("Enter")},         {ALLEGRO_KEY_SEMICOLON, N_("Semicolon")},
    {ALLEGRO_KEY_QUOTE, N_("Quote")},         {ALLEGRO_KEY_BACKSLASH, N_("Backslash")},
    {ALLEGRO_KEY_BACKSLASH2, N_("Backslash2")}, {ALLEGRO_KEY_COMMA, N_("Comma")},
    {ALLEGRO_KEY_FULLSTOP, N_("Fullstop")},   {ALLEGRO_KEY_SLASH, N_("Slash")},
    {ALLEGRO_KEY_SPACE, N_("Space")},         {ALLEGRO_KEY_INSERT, N_("Insert")},
    {ALLEGRO_KEY_DELETE, N_("Delete")},       {ALLEGRO_KEY_HOME, N_("Home")},
    {ALLEGRO_KEY_END, N_("End")},             {ALLEGRO_KEY_PGUP, N_("Page Up")},
    {ALLEGRO_KEY_PGDN, N_("Page Down")},      {ALLEGRO_KEY_LEFT, N_("Left")},
    {ALLEGRO_KEY_RIGHT, N_("Right")},         {ALLEGRO_KEY_UP, N_("Up")},
    {ALLEGRO_KEY_DOWN, N_("Down")},           {ALLEGRO_KEY_PRINTSCREEN, N_("Printscreen")},
    {ALLEGRO_KEY_PAUSE, N_("Pause")},         {ALLEGRO_KEY_LSHIFT, N_("Left Shift")},
    {ALLEGRO_KEY_RSHIFT, N_("Right Shift")},  {ALLEGRO_KEY_LCTRL, N_("Left Ctrl")},
    {ALLEGRO_KEY_RCTRL, N_("Right Ctrl")},    {ALLEGRO_KEY_ALT, N_("Alt")},
    {ALLEGRO_KEY_ALTGR, N_("AltGr")},         {ALLEGRO_KEY_LWIN, N_("Lwin")},
    {ALLEGRO_KEY_RWIN, N_("Rwin")},           {ALLEGRO_KEY_MENU, N_("Menu")},
    {ALLEGRO_KEY_SCROLLLOCK, N_("Scrolllock")}, {ALLEGRO_KEY_NUMLOCK, N_("Numlock")},
    {ALLEGRO_KEY_CAPSLOCK, N_("Capslock")},
};

// A keypad key's name after "PAD ": "ENTER" and "DELETE" read as the keys' words.
static std::string padKeyLabel(const std::string& rest) {
    for (const KeyWord& k : KEY_WORDS)
        if (keyName(k.code) == rest) return tr(k.label);
    return rest;
}

// "ESCAPE" reads "Escape", "PAD ENTER" "Pad Enter", in the player's language.
static std::string keyLabel(int code) {
    for (const KeyWord& k : KEY_WORDS)
        if (k.code == code) return tr(k.label);
    const std::string name = keyName(code);
    if (name.compare(0, 4, "PAD ") == 0) return trf("Pad %s", {padKeyLabel(name.substr(4))});
    if (name.size() > 3 && name.compare(0, 3, "KEY") == 0) return trf("Key %s", {name.substr(3)});
    return name;
}

std::string bindingLabel(const Binding& b) {
    if (const MouseName* m = namedInput(b)) {
        if (m->label) return tr(m->label);
        return PAD_FACES[(m - PAD_NAMES) - PAD_FIRST_FACE];
    }
    const std::string key = keyLabel(b.slot);
    return b.modifier ? keyLabel(b.modifier) + "+" + key : key;
}

// Copies the matches in list order, so the first one is the first written for the action, which
// actionLabel shows.
std::vector<Binding> bindingsOf(const Bindings& bindings, int action, bool pad) {
    std::vector<Binding> found;
    for (const Binding& b : bindings.list)
        if (b.action == action && b.pad == pad) found.push_back(b);
    return found;
}

std::string actionLabel(const Bindings& bindings, int action, bool pad) {
    const std::vector<Binding> keys = bindingsOf(bindings, action, pad);
    return keys.empty() ? tr("nothing") : bindingLabel(keys.front());
}

// Compares the input alone, not the action. The modifier counts: Enter and Alt+Enter are different
// inputs and can serve different actions, and chordHeldOn in input/command.cpp keeps them apart.
static bool sameInput(const Binding& a, const Binding& b) {
    return a.slot == b.slot && a.modifier == b.modifier && a.pad == b.pad;
}

static bool sameInputs(const std::vector<Binding>& a, const std::vector<Binding>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameInput(a[i], b[i])) return false;
    return true;
}

bool actionHasDefaultKeys(const Bindings& bindings, int action) {
    return sameInputs(bindingsOf(bindings, action), bindingsOf(defaultBindings(), action));
}

bool sameKeys(const Bindings& a, const Bindings& b, int action) {
    return sameInputs(bindingsOf(a, action), bindingsOf(b, action)) &&
           sameInputs(bindingsOf(a, action, true), bindingsOf(b, action, true));
}

Bindings defaultBindings(const ActionRow* table) {
    Bindings b;
    for (bool pad : {false, true})
        for (int action = 0; action < ACTION_COUNT; ++action)
            for (const DefaultInput& d : table[action].defaults)
                if (d.slot && d.pad == pad) b.list.push_back(Binding{action, d.slot, d.modifier, pad});
    return b;
}

// A value as the log shows it: cut short so a huge value does not flood the log.
static std::string shown(const std::string& value) {
    return value.size() > 40 ? value.substr(0, 40) + "..." : value;
}

// What a [Controls] value names, in its order: keys and buttons, pad controls.
// `padNamed` when it says anything of the pad (a pad control or NO_PAD_NAME);
// false (and the part in `bad`) when one part names nothing, or None or PadNone
// stand beside an input of their own device.
struct ParsedValue {
    std::vector<Binding> keys, pad;
    bool keysNamed = false, padNamed = false;
};

static bool parseValue(const std::string& value, int action, ParsedValue* out, std::string* bad) {
    bool noKey = false, noPad = false;
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        const std::string part =
            trimmed(value.substr(start, comma == std::string::npos ? std::string::npos
                                                                   : comma - start));
        Binding b;
        b.action = action;
        const std::string name = normalised(part);
        if (name == normalised(NO_KEY_NAME)) {
            noKey = true;
        } else if (name == normalised(NO_PAD_NAME)) {
            noPad = true;
        } else if ((b.slot = padSlotOfName(part)) != 0) {
            b.pad = true;
            out->pad.push_back(b);
        } else if (parseBinding(part, &b)) {
            out->keys.push_back(b);
        } else {
            *bad = part;
            return false;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (noKey && !out->keys.empty()) *bad = NO_KEY_NAME;
    if (noPad && !out->pad.empty()) *bad = NO_PAD_NAME;
    out->keysNamed = noKey || !out->keys.empty();
    out->padNamed = noPad || !out->pad.empty();
    return bad->empty();
}

std::string controlsValue(const Bindings& bindings, int action) {
    std::string value;
    for (const Binding& b : bindingsOf(bindings, action))
        value += (value.empty() ? "" : ", ") + bindingName(b);
    if (value.empty()) value = NO_KEY_NAME;
    // The pad's defaults go unsaid, so a keyboard player's file reads as it always did.
    const std::vector<Binding> pad = bindingsOf(bindings, action, true);
    if (sameInputs(pad, bindingsOf(defaultBindings(), action, true))) return value;
    if (pad.empty()) return value + ", " + NO_PAD_NAME;
    for (const Binding& b : pad) value += ", " + bindingName(b);
    return value;
}

static bool sameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return i == a.size() && !b[i];
}

static int actionNamed(const std::string& name) {
    for (int action = 0; action < ACTION_COUNT; ++action)
        if (sameName(name, ACTIONS[action].name)) return action;
    return -1;
}

std::string keylessNotice(const Bindings& bindings) {
    const bool pause = bindingsOf(bindings, ACTION_PAUSE).empty();
    const bool quit = bindingsOf(bindings, ACTION_QUIT).empty();
    if (pause && quit) return N_("Pause and Quit have no key: bind them under Controls in the pause menu");
    if (pause) return N_("Pause has no key: bind one under Controls in the pause menu");
    if (quit) return N_("Quit has no key: bind one under Controls in the pause menu");
    return "";
}

Bindings readBindings(const ALLEGRO_CONFIG* cfg, std::vector<std::string>* warnings) {
    auto warn = [&](const std::string& text) {
        if (warnings)
            warnings->push_back(text);
        else
            reportWarning(text);
    };
    // Each action's value, in any case of its name. Of two spellings the one
    // first written later wins: the library lists names in that order.
    const char* values[ACTION_COUNT] = {};
    ALLEGRO_CONFIG_ENTRY* it = nullptr;
    for (const char* name = cfg ? al_get_first_config_entry(cfg, "Controls", &it) : nullptr; name;
         name = al_get_next_config_entry(&it)) {
        const int action = actionNamed(name);
        if (action < 0)
            warn(std::string("Controls/") + shown(name) +
                 " is not an action; the line is ignored.");
        else
            values[action] = al_get_config_value(cfg, "Controls", name);
    }

    const Bindings defaults = defaultBindings();
    std::vector<Binding> wanted;  // before conflicts are settled, in action order
    for (int action = 0; action < ACTION_COUNT; ++action) {
        const char* raw = values[action];
        ParsedValue parsed;
        std::string bad;
        if (raw && !parseValue(raw, action, &parsed, &bad)) {
            warn(std::string("Controls/") + ACTIONS[action].name + " \"" + shown(bad) +
                 "\" is not a key or button; the default is kept.");
            parsed = ParsedValue();
        }
        // Each device the value leaves unsaid keeps its defaults.
        if (!parsed.keysNamed) parsed.keys = bindingsOf(defaults, action);
        if (!parsed.padNamed) parsed.pad = bindingsOf(defaults, action, true);
        for (const Binding& b : parsed.keys) wanted.push_back(b);
        for (const Binding& b : parsed.pad) wanted.push_back(b);
    }

    Bindings result;
    for (const Binding& b : wanted) {
        bool taken = false;
        for (const Binding& earlier : result.list) {
            if (!sameInput(earlier, b)) continue;
            if (earlier.action == b.action || actionsMayShare(earlier.action, b.action)) continue;
            warn(std::string("Controls/") + ACTIONS[b.action].name + " \"" + bindingName(b) +
                 "\" is already bound to " + ACTIONS[earlier.action].name + "; it stays there.");
            taken = true;
            break;
        }
        bool repeated = false;
        for (const Binding& earlier : result.list)
            repeated = repeated || (earlier.action == b.action && sameInput(earlier, b));
        if (!taken && !repeated) result.list.push_back(b);
    }
    const std::string notice = keylessNotice(result);
    if (!notice.empty()) warn(notice + ".");
    for (int action = 0; action < ACTION_COUNT; ++action)
        if (ACTIONS[action].needsPad && bindingsOf(result, action, true).empty())
            warn(std::string(ACTIONS[action].name) +
                 " has no pad button: a pad alone cannot reach it.");
    return result;
}
