/*
 * Reads the project's JSON settings, all or nothing. Load fetches the text and passes it to Parse,
 * which fills a separate object and moves it over *this only if no problem was added to the error
 * list, so a broken file leaves the earlier settings in force. Parse goes on after a bad value, so
 * one run can report several problems.
 */
#include "engine/scene/project_settings.h"

#include <fstream>
#include <sstream>

#include "engine/core/json_text.h"
#include "engine/scene/field_range.h"

namespace engine {
namespace {
using nlohmann::json;
}

ProjectSettings::ProjectSettings() {
    layers_[0] = "Default";
}

bool ProjectSettings::Load(const std::filesystem::path& file, LoadErrors& errors) {
    std::error_code ec;
    // A path whose existence cannot be queried also counts as missing, as exists then returns
    // false and sets `ec`.
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back({file.string(), "", "cannot read the file"});
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), errors);
}

bool ProjectSettings::Parse(std::string_view text, const std::string& file, LoadErrors& errors) {
    // The list may already hold problems from other files, so only its growth during this call
    // decides the result.
    std::size_t before = errors.size();
    json doc;
    if (auto bad = ParseJson(text, doc)) {
        errors.push_back({file, LineAndColumn(text, bad->byte), "bad JSON: " + bad->message});
        return false;
    }
    if (!doc.is_object()) {
        errors.push_back({file, "/", "project settings are a JSON object"});
        return false;
    }
    // Starts from the defaults, so a key absent from this text gets its default, not the value of
    // an earlier Parse.
    ProjectSettings next;
    if (auto it = doc.find("layers"); it != doc.end()) {
        auto setLayer = [&](int layer, const json& name, const std::string& place) {
            if (layer < 0 || layer >= kLayerCount) {
                errors.push_back({file, place, "layer numbers go from 0 to 31"});
            } else if (!name.is_string()) {
                errors.push_back({file, place, "a layer name is a string"});
            } else {
                next.layers_[static_cast<std::size_t>(layer)] = name.get<std::string>();
            }
        };
        if (it->is_array()) {
            if (it->size() > kLayerCount) errors.push_back({file, "/layers", "at most 32 layers"});
            for (std::size_t i = 0; i < it->size() && i < kLayerCount; ++i)
                setLayer(static_cast<int>(i), (*it)[i], "/layers/" + std::to_string(i));
        } else if (it->is_object()) {
            for (auto& [key, name] : it->items()) {
                char* end = nullptr;
                long layer = std::strtol(key.c_str(), &end, 10);
                // The whole key must be a number: "12" gives 12, while "12a" stops at the `a` and
                // becomes -1, which setLayer refuses. The empty key needs its own test, since
                // strtol leaves `end` on its terminator.
                if (key.empty() || *end != '\0') layer = -1;
                setLayer(static_cast<int>(layer), name, "/layers/" + key);
            }
        } else {
            errors.push_back({file, "/layers", "expected a list of names or an object of number: name"});
        }
    }
    if (auto it = doc.find("executionOrder"); it != doc.end()) {
        if (!it->is_object())
            errors.push_back({file, "/executionOrder", "expected an object of type: order"});
        else
            for (auto& [type, order] : it->items()) {
                if (!order.is_number_integer())
                    errors.push_back({file, "/executionOrder/" + type, "expected an integer"});
                else
                    next.executionOrder_[type] = order.get<int>();
            }
    }
    if (auto it = doc.find("fixedStep"); it != doc.end()) {
        // Seconds; a step far below a frame would run the physics thousands of times a frame.
        constexpr Range<double> kFixedStep{0.001, 1.0};
        // A step of 0 is refused with "0 is out of range: it must lie in 0.001 .. 1 seconds".
        if (!it->is_number())
            errors.push_back({file, "/fixedStep", "expected a number of seconds"});
        else if (std::string why = kFixedStep.Check(it->get<double>()); !why.empty())
            errors.push_back({file, "/fixedStep", why + " seconds"});
        else
            next.fixedStep_ = static_cast<float>(it->get<double>());
    }
    if (auto it = doc.find("firstScene"); it != doc.end()) {
        if (!it->is_string())
            errors.push_back({file, "/firstScene", "expected a scene name"});
        else
            next.firstScene_ = it->get<std::string>();
    }
    next.raw_ = doc;
    if (errors.size() != before) return false;
    *this = std::move(next);
    return true;
}

int ProjectSettings::LayerFromName(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them. When two layers share a name, the lower number is returned.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& ProjectSettings::LayerName(int layer) const {
    static const std::string kNone;
    return layer >= 0 && layer < kLayerCount ? layers_[static_cast<std::size_t>(layer)] : kNone;
}

}  // namespace engine
