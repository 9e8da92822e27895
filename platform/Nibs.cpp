// The nib reader: one window description a file, read line by line.
#include "platform/Nibs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/OSUtils.h"

namespace mac {

struct NibRecord {
    std::string folder;
};

namespace {

std::string gFolder;
std::string gLastError;

struct KindName {
    const char* name;
    OSType kind;
};
constexpr KindName kKinds[] = {
    {"push", kControlKindPushButton},    {"check", kControlKindCheckBox},
    {"radio", kControlKindRadioButton},  {"bevel", kControlKindBevelButton},
    {"static", kControlKindStaticText},  {"edit", kControlKindEditText},
    {"slider", kControlKindSlider},      {"popup", kControlKindPopupButton},
    {"tabs", kControlKindTabs},          {"icon", kControlKindIcon},
    {"progress", kControlKindProgressBar}, {"group", kControlKindGroupBox},
    {"pane", kControlKindUserPane},      {"picture", kControlKindPicture},
    {"triangle", kControlKindDisclosureTriangle}, {"radiogroup", kControlKindRadioGroup},
};

struct ClassName {
    const char* name;
    WindowClass windowClass;
};
constexpr ClassName kClasses[] = {
    {"alert", kAlertWindowClass},          {"movableAlert", kMovableAlertWindowClass},
    {"modal", kModalWindowClass},          {"movableModal", kMovableModalWindowClass},
    {"document", kDocumentWindowClass},    {"sheet", kSheetWindowClass},
    {"sheetAlert", kSheetAlertWindowClass}, {"plain", kPlainWindowClass},
    {"utility", kUtilityWindowClass},
};

// One control as described, built once the whole file has been read.
struct ControlSpec {
    int line = 0;
    OSType kind = 0;
    Rect bounds{};
    bool hasBounds = false;
    std::string title, text;
    bool hasText = false;
    UInt32 command = 0;
    ControlID id{0, 0};
    SInt32 value = 0, minimum = 0, maximum = 0;
    bool hasMax = false;
    bool isDefault = false, isCancel = false, hidden = false, disabled = false, inactive = false;
    bool password = false, focus = false, autoToggle = false, indeterminate = false;
    int parent = 0;  // 1-based index of an earlier control, 0: the root
    ControlFontStyleRec font{};
};

struct WindowSpec {
    std::string name, title;
    WindowClass windowClass = kMovableModalWindowClass;
    SInt16 width = 0, height = 0;
    std::vector<ControlSpec> controls;
};

// Splits a line into words; "..." is one word (with \" and \\ inside).
// False for an unterminated string.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted)
{
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    w += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    w += c;
                }
            }
            if (!closed) return false;
            words.push_back(w);
            quoted.push_back(true);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
            words.push_back(w);
            quoted.push_back(false);
        }
    }
    return true;
}

bool ParseNumber(const std::string& s, SInt32 low, SInt32 high, SInt32* out)
{
    if (s.empty() || s.size() > 11) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < low || v > high) return false;
    *out = SInt32(v);
    return true;
}

bool ParseCode(const std::string& s, UInt32* out)
{
    std::string roman;
    if (!UTF8ToMacRoman(s.data(), s.size(), &roman) || roman.size() != 4) return false;
    *out = (UInt32(UInt8(roman[0])) << 24) | (UInt32(UInt8(roman[1])) << 16) | (UInt32(UInt8(roman[2])) << 8) |
           UInt32(UInt8(roman[3]));
    return true;
}

OSStatus Fail(int line, const std::string& why)
{
    gLastError = "line " + std::to_string(line) + ": " + why;
    return nibParseErr;
}

OSStatus Parse(const char* text, size_t length, WindowSpec* spec)
{
    std::string all(text, length);
    std::istringstream in(all);
    std::string line;
    int number = 0;
    ControlSpec* current = nullptr;
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> w;
        std::vector<bool> q;
        if (!SplitWords(line, w, q)) return Fail(number, "unterminated string");
        if (w.empty()) continue;
        const std::string& key = w[0];
        auto need = [&](size_t n) { return w.size() == n + 1; };
        auto str = [&](size_t i, std::string* out) {
            std::string roman;
            if (!UTF8ToMacRoman(w[i].data(), w[i].size(), &roman) || roman.size() > 255) return false;
            *out = roman;
            return true;
        };
        auto num = [&](size_t i, SInt32* out) { return ParseNumber(w[i], -32768, 32767, out); };
        if (key == "window") {
            if (!need(1) || !str(1, &spec->name)) return Fail(number, "window needs a name");
            continue;
        }
        if (key == "control") {
            if (!need(1)) return Fail(number, "control needs a kind");
            OSType kind = 0;
            for (const KindName& k : kKinds)
                if (w[1] == k.name) kind = k.kind;
            if (!kind) return Fail(number, "unknown control kind \"" + w[1] + "\"");
            if (spec->controls.size() >= 256) return Fail(number, "too many controls");
            spec->controls.emplace_back();
            current = &spec->controls.back();
            current->line = number;
            current->kind = kind;
            continue;
        }
        if (!current) {
            // Window settings.
            if (key == "class") {
                bool found = false;
                for (const ClassName& c : kClasses)
                    if (need(1) && w[1] == c.name) {
                        spec->windowClass = c.windowClass;
                        found = true;
                    }
                if (!found) return Fail(number, "unknown window class");
            } else if (key == "size") {
                SInt32 width = 0, height = 0;
                if (!need(2) || !ParseNumber(w[1], 1, 4096, &width) || !ParseNumber(w[2], 1, 4096, &height))
                    return Fail(number, "size needs a width and a height from 1 to 4096");
                spec->width = SInt16(width);
                spec->height = SInt16(height);
            } else if (key == "title") {
                if (!need(1) || !str(1, &spec->title)) return Fail(number, "title needs one string of at most 255 characters");
            } else {
                return Fail(number, "unknown word \"" + key + "\"");
            }
            continue;
        }
        ControlSpec& c = *current;
        if (key == "bounds") {
            SInt32 v[4];
            if (!need(4) || !num(1, &v[0]) || !num(2, &v[1]) || !num(3, &v[2]) || !num(4, &v[3]) || v[2] < v[0] ||
                v[3] < v[1])
                return Fail(number, "bounds needs top, left, bottom and right");
            c.bounds = Rect{SInt16(v[0]), SInt16(v[1]), SInt16(v[2]), SInt16(v[3])};
            c.hasBounds = true;
        } else if (key == "title") {
            if (!need(1) || !str(1, &c.title)) return Fail(number, "title needs one string of at most 255 characters");
        } else if (key == "text") {
            if (!need(1) || !str(1, &c.text)) return Fail(number, "text needs one string of at most 255 characters");
            c.hasText = true;
        } else if (key == "command") {
            if (!need(1) || !ParseCode(w[1], &c.command)) return Fail(number, "command needs a four-character code");
        } else if (key == "id") {
            SInt32 id = 0;
            if (!need(2) || !ParseCode(w[1], &c.id.signature) || !ParseNumber(w[2], -2147483647, 2147483647, &id))
                return Fail(number, "id needs a four-character signature and a number");
            c.id.id = id;
        } else if (key == "value" || key == "min" || key == "max") {
            SInt32 v = 0;
            if (!need(1) || !ParseNumber(w[1], -2147483647, 2147483647, &v)) return Fail(number, key + " needs a number");
            (key == "value" ? c.value : key == "min" ? c.minimum : c.maximum) = v;
            if (key == "max") c.hasMax = true;
        } else if (key == "parent") {
            SInt32 p = 0;
            if (!need(1) || !ParseNumber(w[1], 1, SInt32(spec->controls.size()) - 1, &p))
                return Fail(number, "parent needs the number of an earlier control");
            c.parent = p;
        } else if (key == "fontsize") {
            SInt32 v = 0;
            if (!need(1) || !ParseNumber(w[1], 1, 127, &v)) return Fail(number, "fontsize needs 1 to 127");
            c.font.flags = SInt16(c.font.flags | kControlUseSizeMask);
            c.font.size = SInt16(v);
        } else if (key == "bold") {
            c.font.flags = SInt16(c.font.flags | kControlUseFaceMask);
            c.font.style = 1;
        } else if (key == "center" || key == "right") {
            c.font.flags = SInt16(c.font.flags | kControlUseJustMask);
            c.font.just = key == "center" ? 1 : -1;
        } else if (need(0) && key == "default") {
            c.isDefault = true;
        } else if (need(0) && key == "cancel") {
            c.isCancel = true;
        } else if (need(0) && key == "hidden") {
            c.hidden = true;
        } else if (need(0) && key == "disabled") {
            c.disabled = true;
        } else if (need(0) && key == "inactive") {
            c.inactive = true;
        } else if (need(0) && key == "password") {
            c.password = true;
        } else if (need(0) && key == "focus") {
            c.focus = true;
        } else if (need(0) && key == "autotoggle") {
            c.autoToggle = true;
        } else if (need(0) && key == "indeterminate") {
            c.indeterminate = true;
        } else {
            return Fail(number, "unknown word \"" + key + "\"");
        }
    }
    if (spec->width <= 0 || spec->height <= 0) return Fail(number, "the window has no size");
    for (const ControlSpec& c : spec->controls)
        if (!c.hasBounds) return Fail(c.line, "the control has no bounds");
    return noErr;
}

OSStatus Build(const WindowSpec& spec, WindowRef* out)
{
    Rect screen = MainScreenBounds();
    SInt16 left = SInt16(screen.left + (screen.right - screen.left - spec.width) / 2);
    SInt16 top = SInt16(screen.top + (screen.bottom - screen.top - spec.height) / 3);
    Rect bounds{top, left, SInt16(top + spec.height), SInt16(left + spec.width)};
    WindowAttributes attributes = kWindowStandardHandlerAttribute | kWindowSoftwarePortAttribute;
    if (DialogsHeadless()) attributes |= kWindowNoDisplayAttribute;
    WindowRef window = nullptr;
    OSStatus err = CreateNewWindow(spec.windowClass, attributes, &bounds, &window);
    if (err != noErr) return err;
    const RGBColor face{0xE8E8, 0xE8E8, 0xE8E8};
    SetWindowContentColor(window, &face);
    std::string title = spec.title.empty() ? spec.name : spec.title;
    Str255 p;
    p[0] = UInt8(title.size());
    std::memcpy(p + 1, title.data(), title.size());
    SetWTitle(window, p);
    std::vector<ControlRef> made;
    ControlRef focus = nullptr;
    for (const ControlSpec& c : spec.controls) {
        Str255 t;
        t[0] = UInt8(c.title.size());
        std::memcpy(t + 1, c.title.data(), c.title.size());
        SInt32 maximum = c.hasMax ? c.maximum : (c.kind == kControlKindCheckBox || c.kind == kControlKindRadioButton ||
                                                         c.kind == kControlKindDisclosureTriangle
                                                     ? 1
                                                     : 0);
        ControlRef control = NewControlOfKind(window, &c.bounds, c.kind, t, c.value, c.minimum, maximum);
        if (!control) {
            DisposeWindow(window);
            return memFullErr;
        }
        made.push_back(control);
        if (c.parent) EmbedControl(control, made[size_t(c.parent - 1)]);
        if (c.hasText) SetControlData(control, 0, kControlEditTextTextTag, Size(c.text.size()), c.text.data());
        if (c.command) SetControlCommandID(control, c.command);
        if (c.id.signature || c.id.id) SetControlID(control, &c.id);
        if (c.font.flags) SetControlData(control, 0, kControlFontStyleTag, sizeof c.font, &c.font);
        if (c.password) {
            Boolean on = kTrue;
            SetControlData(control, 0, kControlEditTextPasswordTag, sizeof on, &on);
        }
        if (c.indeterminate) {
            Boolean on = kTrue;
            SetControlData(control, 0, kControlProgressBarIndeterminateTag, sizeof on, &on);
        }
        if (c.autoToggle) SetControlAutoToggle(control, true);
        if (c.isDefault) SetWindowDefaultButton(window, control);
        if (c.isCancel) SetWindowCancelButton(window, control);
        if (c.hidden) HideControl(control);
        if (c.disabled) DisableControl(control);
        if (c.inactive) DeactivateControl(control);
        if (c.focus) focus = control;
    }
    for (size_t i = 0; i < made.size(); ++i)
        if (spec.controls[i].kind == kControlKindRadioGroup) SetControl32BitValue(made[i], spec.controls[i].value);
    if (focus) SetKeyboardFocus(window, focus, kControlFocusNextPart);
    *out = window;
    return noErr;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void SetNibFolder(const char* path) { gFolder = path ? path : ""; }
const char* GetNibFolder() { return gFolder.c_str(); }

OSStatus CreateNibReference(const char* name, IBNibRef* out)
{
    if (!out) return paramErr;
    *out = nullptr;
    if (!name || !*name || std::strchr(name, '/') || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return paramErr;
    std::string folder = gFolder + "/" + name;
    if (gFolder.empty() || !IsFolder(folder)) return kIBCarbonRuntimeCantFindNibFile;
    *out = new NibRecord{folder};
    return noErr;
}

void DisposeNibReference(IBNibRef nib) { delete nib; }

OSStatus CreateWindowFromNib(IBNibRef nib, const char* windowName, WindowRef* out)
{
    if (!out) return paramErr;
    *out = nullptr;
    if (!nib || !windowName || !*windowName || std::strchr(windowName, '/')) return paramErr;
    std::ifstream file(nib->folder + "/" + windowName + ".txt", std::ios::binary);
    if (!file) return kIBCarbonRuntimeCantFindObject;
    std::stringstream text;
    text << file.rdbuf();
    const std::string s = text.str();
    if (s.size() > 1000000) return Fail(0, "the file is too large");
    return CreateWindowFromNibText(s.data(), s.size(), out);
}

OSStatus CreateWindowFromNibText(const char* text, std::size_t length, WindowRef* out)
{
    if (!out) return paramErr;
    *out = nullptr;
    if (!text && length) return paramErr;
    WindowSpec spec;
    OSStatus err = Parse(text ? text : "", length, &spec);
    if (err != noErr) return err;
    return Build(spec, out);
}

const char* NibLastError() { return gLastError.c_str(); }

}  // namespace mac
