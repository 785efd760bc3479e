/*
 * Keeps the run's materials in one list that grows and never shrinks, searched by name and indexed
 * by id. A material's id is its position in that list. Loading a file checks all of its entries
 * first and then passes them to Define, the same path that code uses.
 */
#include "engine/render/material.h"

#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/json_text.h"

namespace engine {
namespace {

// A deque, because push_back leaves its elements where they are; a vector would move them and
// break the pointers handed out. The list starts with the default material at id 0, so it is never
// empty and Default can take the front.
std::deque<Material>& Store() {
    static std::deque<Material> store = [] {
        std::deque<Material> s;
        s.push_back({"default", {0.8f, 0.8f, 0.8f, 1.0f}, glm::vec3(0.0f), 0});
        return s;
    }();
    return store;
}

// `out` must have room for maxSize floats. On failure it may be partly filled, and `count` is left
// as it was.
bool ReadVector(const nlohmann::json& j, int minSize, int maxSize, float* out, int* count) {
    if (!j.is_array() || static_cast<int>(j.size()) < minSize || static_cast<int>(j.size()) > maxSize)
        return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    *count = static_cast<int>(j.size());
    return true;
}

}  // namespace

const Material* Materials::Find(std::string_view name) {
    for (const Material& m : Store())
        if (m.name == name) return &m;
    return nullptr;
}

const Material* Materials::Define(std::string_view name, glm::vec4 color, glm::vec3 emission) {
    // An existing material is changed in place and keeps its id, so whoever holds the pointer sees
    // the new colours.
    for (Material& m : Store()) {
        if (m.name != name) continue;
        m.color = color;
        m.emission = emission;
        return &m;
    }
    auto& store = Store();
    // The size is read before the element is added, so it equals the new index: the first material
    // after the default gets id 1.
    store.push_back({std::string(name), color, emission, static_cast<std::uint16_t>(store.size())});
    return &store.back();
}

const Material* Materials::Get(std::uint16_t id) {
    return id < Store().size() ? &Store()[id] : nullptr;
}

std::size_t Materials::Count() {
    return Store().size();
}

const Material* Materials::Default() {
    return &Store().front();
}

bool Materials::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot open the file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    if (auto bad = ParseJson(text.str(), doc)) {
        *error = path + ": not valid JSON: " + bad->Describe(text.str());
        return false;
    }
    if (!doc.is_object()) {
        *error = path + ": not a JSON object of materials";
        return false;
    }
    struct Entry {
        std::string name;
        glm::vec4 color;
        glm::vec3 emission;
    };
    std::vector<Entry> entries;
    for (auto& [name, body] : doc.items()) {
        // A field left out means white or no emission, even when the name is already defined:
        // Define overwrites both colours.
        Entry e{name, glm::vec4(1.0f), glm::vec3(0.0f)};
        const std::string where = path + ": material \"" + name + "\"";
        if (!body.is_object()) {
            *error = where + " is not an object";
            return false;
        }
        for (auto& [key, value] : body.items()) {
            float v[4] = {0, 0, 0, 1};
            int n = 0;
            if (key == "color") {
                if (!ReadVector(value, 3, 4, v, &n)) {
                    *error = where + ": \"color\" must be 3 or 4 numbers";
                    return false;
                }
                // Three numbers give an alpha of 1.
                e.color = {v[0], v[1], v[2], n == 4 ? v[3] : 1.0f};
            } else if (key == "emission") {
                if (!ReadVector(value, 3, 3, v, &n)) {
                    *error = where + ": \"emission\" must be 3 numbers";
                    return false;
                }
                e.emission = {v[0], v[1], v[2]};
            } else {
                *error = where + ": unknown field \"" + key + "\"";
                return false;
            }
        }
        entries.push_back(e);
    }
    // The library is first touched here, after the last check, so a bad entry late in the file
    // leaves nothing half loaded. An entry named "default" recolours the fallback material.
    for (const Entry& e : entries) Define(e.name, e.color, e.emission);
    return true;
}

}  // namespace engine
