#include "platform/Registry.h"

#include <algorithm>
#include <map>

namespace df {

namespace {
std::map<std::string, ComponentType*, std::less<>>& Types() {
    static std::map<std::string, ComponentType*, std::less<>> types;
    return types;
}
}  // namespace

void AddComponentType(ComponentType& type) {
    type.registered = true;
    Types()[type.name] = &type;
}

const ComponentType* FindComponentType(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> AllComponentTypes() {
    std::vector<const ComponentType*> all;
    for (auto& [name, type] : Types()) all.push_back(type);
    return all;
}

}  // namespace df
