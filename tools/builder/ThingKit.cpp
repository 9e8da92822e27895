// The drawers of the things, by frame array (ThingKit.h).
#include "tools/builder/ThingKit.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Registry {
    std::map<std::string, std::pair<ThingDrawer, ThingTouch>> drawers;
    std::vector<std::string> twice;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

ThingRegistrar::ThingRegistrar(std::initializer_list<std::pair<const char*, ThingDrawer>> drawers, ThingTouch touch)
{
    Registry& r = TheRegistry();
    for (const auto& [name, draw] : drawers)
        if (!r.drawers.emplace(name, std::make_pair(draw, touch)).second) r.twice.emplace_back(name);
}

ThingDrawer FindThingDrawer(const std::string& array)
{
    const auto& d = TheRegistry().drawers;
    const auto it = d.find(array);
    return it == d.end() ? nullptr : it->second.first;
}

ThingTouch ThingTouchOf(const std::string& array)
{
    const auto& d = TheRegistry().drawers;
    const auto it = d.find(array);
    return it == d.end() ? ThingTouch::frame : it->second.second;
}

std::vector<std::string> ThingsRegisteredTwice()
{
    return TheRegistry().twice;
}
