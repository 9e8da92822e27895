// The input script of a shipped demo.
#include "tools/demo/DemoScript.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "game/shell/HeroFile.h"
#include "platform/Events.h"
#include "tools/demo/RouteWatch.h"

namespace {

// The keys a script may hold, by the name it gives them: the demo hero's
// default keys (HeroFile::DefaultKeys) and the weapon, jump and teleport keys.
struct ScriptKey {
    const char* name;
    int scancode;
};
constexpr ScriptKey kScriptKeys[] = {{"a", mac::scan::A},          {"d", mac::scan::D},         {"w", mac::scan::W},
                                     {"s", mac::scan::S},          {"q", mac::scan::Q},         {"e", 8},
                                     {"space", mac::scan::Space},  {"return", mac::scan::Return}, {"tab", mac::scan::Tab}};

// The words of a line: bare words, or "quoted text" as one word.
bool SplitWords(const std::string& line, std::vector<std::string>* words)
{
    words->clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            words->push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
            words->push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// A whole number from `low` to `high` (decimal, or hexadecimal after 0x).
bool Number(const std::string& word, long long low, long long high, long long* out)
{
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(word.c_str(), &end, 0);
    if (errno || !end || *end || n < low || n > high) return false;
    *out = n;
    return true;
}

// A name of at most `limit` characters (a room name or a file name).
bool Name(const std::string& word, size_t limit) { return !word.empty() && word.size() <= limit; }

bool CreatureKind(const std::string& word)
{
    for (const std::string& kind : RouteCreatureKinds())
        if (word == kind) return true;
    return false;
}

// The weapons a hero keeps in store, by the names his file gives them.
struct ScriptWeapon {
    const char* name;
    SInt16 step;
};
constexpr ScriptWeapon kScriptWeapons[] = {
    {"none", kWeaponNone},     {"mstar", kWeaponMorningStar}, {"mace", kWeaponMace},        {"hammer", kWeaponHammer},
    {"shovel", kWeaponShovel}, {"sword", kWeaponSword},       {"crossbow", kWeaponCrossbow}};

// The state of an `until` at w[at...], up to the word "within": false when
// it is not one.
bool ReadWait(const std::vector<std::string>& w, size_t at, size_t within, DemoScript::Wait* wait)
{
    using Wait = DemoScript::Wait;
    const size_t n = within - at;
    long long v = 0;
    if (n == 2 && w[at] == "room" && Name(w[at + 1], 63)) {
        wait->kind = Wait::kRoom;
        wait->name = w[at + 1];
        return true;
    }
    if (n == 1 && (w[at] == "standing" || w[at] == "entering")) {
        wait->kind = w[at] == "standing" ? Wait::kStanding : Wait::kEntering;
        return true;
    }
    if (n == 3 && (w[at] == "x" || w[at] == "y") && (w[at + 1] == ">" || w[at + 1] == "<") &&
        Number(w[at + 2], -10000, 10000, &v)) {
        const bool across = w[at] == "x", more = w[at + 1] == ">";
        wait->kind = across ? (more ? Wait::kRightOf : Wait::kLeftOf) : (more ? Wait::kBelow : Wait::kAbove);
        wait->value = SInt32(v);
        return true;
    }
    if ((n == 2 || (n == 3 && CreatureKind(w[at + 2]))) && w[at] == "defeated" && Number(w[at + 1], 1, 1000, &v)) {
        wait->kind = Wait::kDefeated;
        wait->value = SInt32(v);
        if (n == 3) wait->name = w[at + 2];
        return true;
    }
    if (n == 3 && w[at] == "ahead" && CreatureKind(w[at + 1]) && Number(w[at + 2], 0, 10000, &v)) {
        wait->kind = Wait::kAhead;
        wait->name = w[at + 1];
        wait->value = SInt32(v);
        return true;
    }
    return false;
}

}  // namespace

UInt32 DemoScript::MostTicks() const
{
    UInt32 n = 0;
    for (const Step& s : steps) n += s.ticks;
    return n;
}

bool ReadDemoScript(const std::string& path, DemoScript* script, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    *script = DemoScript{};
    bool mouseNext = false;
    SInt16 mouseH = 0, mouseV = 0;
    std::string line;
    std::vector<std::string> w;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (!SplitWords(line, &w)) {
            *error = where + "a quotation is not closed";
            return false;
        }
        if (w.empty()) continue;
        long long a = 0, b = 0, c = 0;
        const std::string& word = w[0];
        const auto fail = [&](const char* what) {
            *error = where + what;
            return false;
        };
        if (word == "room") {
            if (w.size() != 2 || !Name(w[1], 63)) return fail("room needs a name of 1 to 63 characters");
            script->room = w[1];
        } else if (word == "hero") {
            if (w.size() != 4 || !Name(w[1], 31) || w[2] != "skill" || !Number(w[3], 0, 3, &a))
                return fail("hero needs a name of 1 to 31 characters and \"skill\" 0 to 3");
            script->hero = w[1];
            script->skill = SInt8(a);
        } else if (word == "rocks" || word == "elixirs" || word == "warps" || word == "keys" || word == "bombs") {
            if (w.size() != 2 || !Number(w[1], 0, 99, &a)) return fail("a count needs a number from 0 to 99");
            SInt8* count = word == "rocks"     ? &script->rocks
                           : word == "elixirs" ? &script->elixirs
                           : word == "warps"   ? &script->warps
                           : word == "keys"    ? &script->keys
                                               : &script->bombs;
            *count = SInt8(a);
        } else if (word == "seed") {
            if (w.size() != 2 || !Number(w[1], 1, 0xFFFFFFFFll, &a)) return fail("seed needs a number from 1 up");
            script->seed = UInt32(a);
        } else if (word == "clock") {
            if (w.size() != 4 || !Number(w[1], 0, 23, &a) || !Number(w[2], 0, 59, &b) || !Number(w[3], 0, 59, &c))
                return fail("clock needs an hour, a minute and a second");
            script->hour = SInt8(a);
            script->minute = SInt8(b);
            script->second = SInt8(c);
        } else if (word == "prefs") {
            if (w.size() != 3 || !Number(w[1], 0, 1, &a) || !Number(w[2], 0, 1, &b))
                return fail("prefs needs \"Enhanced FPS\" and \"Sprite Shadows\", each 0 or 1");
            script->enhancedFPS = UInt8(a);
            script->spriteShadows = UInt8(b);
        } else if (word == "expect") {
            if (w.size() == 3 && (w[1] == "room" || w[1] == "door") && Name(w[2], 63)) {
                (w[1] == "room" ? script->expectRooms : script->expectDoors).push_back(w[2]);
            } else if ((w.size() == 3 || (w.size() == 4 && CreatureKind(w[3]))) && w[1] == "defeated" &&
                       Number(w[2], 1, 1000, &a)) {
                script->expectDefeated.push_back({w.size() == 4 ? w[3] : std::string(), UInt32(a)});
            } else if (w.size() == 3 && w[1] == "thrown" && Number(w[2], 1, 1000, &a)) {
                script->expectThrown = UInt32(a);
            } else {
                return fail(
                    "expect needs room or door \"name\", defeated and a count (and a kind), or thrown and "
                    "a count");
            }
        } else if (word == "weapon") {
            const ScriptWeapon* weapon = nullptr;
            for (const ScriptWeapon& k : kScriptWeapons)
                if (w.size() == 2 && w[1] == k.name) weapon = &k;
            if (!weapon) return fail("weapon needs none, mstar, mace, hammer, shovel, sword or crossbow");
            script->weapon = weapon->step;
        } else if (word == "mouse") {
            if (w.size() != 3 || !Number(w[1], 0, 639, &a) || !Number(w[2], 0, 479, &b))
                return fail("mouse needs a point of the 640 x 480 screen");
            mouseNext = true;
            mouseH = SInt16(a);
            mouseV = SInt16(b);
        } else if (word == "until" || Number(word, 1, 100000, &a)) {
            DemoScript::Step step;
            size_t keysAt = 1;
            if (word == "until") {
                size_t within = 1;
                while (within < w.size() && w[within] != "within") ++within;
                if (within + 1 >= w.size() || !ReadWait(w, 1, within, &step.until))
                    return fail(
                        "until needs a state (room, standing, entering, x, y, defeated, ahead) and \"within\" ticks");
                if (!Number(w[within + 1], 1, 100000, &a)) return fail("within needs ticks from 1 to 100000");
                keysAt = within + 2;
            }
            step.ticks = UInt32(a);
            step.line = number;
            step.moveMouse = mouseNext;
            step.mouseH = mouseH;
            step.mouseV = mouseV;
            mouseNext = false;
            for (size_t i = keysAt; i < w.size(); ++i) {
                if (w[i] == "-" && w.size() == keysAt + 1) continue;
                if (w[i] == "button") {
                    step.button = true;
                    continue;
                }
                const ScriptKey* key = nullptr;
                for (const ScriptKey& k : kScriptKeys)
                    if (w[i] == k.name) key = &k;
                if (!key) return fail(("unknown key \"" + w[i] + "\"").c_str());
                step.keys.push_back(key->scancode);
            }
            if (w.size() == keysAt) return fail("ticks need the keys held, or \"-\"");
            script->steps.push_back(step);
        } else {
            return fail(("unknown statement \"" + word + "\"").c_str());
        }
    }
    if (script->room.empty()) {
        *error = path + ": no room";
        return false;
    }
    if (script->hero.empty()) {
        *error = path + ": no hero";
        return false;
    }
    if (script->steps.empty()) {
        *error = path + ": no ticks";
        return false;
    }
    if (script->seed == 0) {
        *error = path + ": no seed";
        return false;
    }
    return true;
}
