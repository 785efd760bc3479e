/*
 * Collects the component changes of a frame as JSON text and writes them as one line when the
 * frame ends. Open fills the table of type names. The world host's callbacks then attach this
 * object as observer and move entry_ between init, the running schedule entry and the time between
 * passes. Record reads entry_ to label each change and appends it to changes_, which EndFrame
 * writes and empties. The first failed write stays in error_, stops further lines and is handed
 * out by Close.
 */
#include "game/tools/run_trace.h"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/ui/ui_events.h"
#include "game/data/component_catalogue.h"

namespace client {
namespace {

template <class T>
void AddName(std::unordered_map<int, std::string>& names, std::string_view name) {
    // emplace keeps the name already stored, so a type listed twice goes by its first name.
    names.emplace(ecs::detail::ComponentTypeId<T>(), std::string(name));
}

}  // namespace

bool RunTrace::Open(const std::string& path) {
    path_ = path;
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    ForEachComponentType([&]<class T>(std::string_view name) { AddName<T>(typeNames_, name); });
    AddName<engine::UiClickEvent>(typeNames_, "UiClickEvent");
    AddName<engine::UiPointerDownEvent>(typeNames_, "UiPointerDownEvent");
    AddName<engine::UiPointerUpEvent>(typeNames_, "UiPointerUpEvent");
    AddName<engine::UiPointerEnterEvent>(typeNames_, "UiPointerEnterEvent");
    AddName<engine::UiPointerExitEvent>(typeNames_, "UiPointerExitEvent");
    AddName<engine::UiDragBeginEvent>(typeNames_, "UiDragBeginEvent");
    AddName<engine::UiDragEvent>(typeNames_, "UiDragEvent");
    AddName<engine::UiDragEndEvent>(typeNames_, "UiDragEndEvent");
    AddName<engine::UiDropEvent>(typeNames_, "UiDropEvent");
    AddName<engine::UiScrollEvent>(typeNames_, "UiScrollEvent");
    AddName<engine::UiSliderChangeEvent>(typeNames_, "UiSliderChangeEvent");
    AddName<engine::UiDropdownChangeEvent>(typeNames_, "UiDropdownChangeEvent");
    AddName<engine::UiInputChangeEvent>(typeNames_, "UiInputChangeEvent");
    return true;
}

void RunTrace::EndFrame(int frame, const std::string& scene) {
    if (out_.is_open() && error_.empty()) {
        out_ << R"({"frame": )" << frame << R"(, "scene": )" << nlohmann::json(scene).dump()
             << R"(, "changes": [)" << changes_ << "]}\n";
        // Flushing each line makes a full disk show up here, at the frame that hit it, while errno
        // still tells the reason.
        out_.flush();
        if (!out_) error_ = "cannot write " + path_ + ": " + std::strerror(errno);
    }
    // Cleared even when nothing was written, or the text would grow for the rest of the run.
    changes_.clear();
}

bool RunTrace::Close(std::string& error) {
    if (out_.is_open()) {
        out_.close();
        // An earlier write error is kept, since it names the first cause.
        if (!out_ && error_.empty()) error_ = "cannot close " + path_ + ": " + std::strerror(errno);
    }
    error = error_;
    return error_.empty();
}

void RunTrace::OnWorldCreated(WorldHost& host) {
    current_ = &host;
    entry_ = kBetweenPasses;
    host.world()->SetObserver(this);
}

void RunTrace::OnInitBegin(WorldHost&) {
    entry_ = kInit;
}

void RunTrace::OnPassBegin(WorldHost& host) {
    current_ = &host;
    host.systems()->SetObserver(this);
}

void RunTrace::OnPassEnd(WorldHost&) {
    entry_ = kBetweenPasses;
}

void RunTrace::OnWorldDestroying(WorldHost& host) {
    host.world()->SetObserver(nullptr);
    host.systems()->SetObserver(nullptr);
    // Another host may have become current since; it must stay.
    if (current_ == &host) current_ = nullptr;
}

void RunTrace::Record(bool added, int typeId, ecs::Entity entity) {
    // Entry 3 takes the fourth of the host's entry names; an index beyond the names, or one with
    // no current host, stays "?".
    std::string system = entry_ == kInit ? "init" : entry_ == kBetweenPasses ? "between passes" : "?";
    if (entry_ >= 0 && current_ && entry_ < static_cast<int>(current_->entryNames().size()))
        system = current_->entryNames()[static_cast<std::size_t>(entry_)];
    if (!changes_.empty()) changes_ += ", ";
    changes_ += R"({"system": )" + nlohmann::json(system).dump() +
                (added ? R"(, "added": )" : R"(, "deleted": )") + nlohmann::json(TypeName(typeId)).dump() +
                R"(, "entity": )" + std::to_string(entity.id) + "}";
}

const std::string& RunTrace::TypeName(int typeId) {
    auto it = typeNames_.find(typeId);
    if (it == typeNames_.end()) it = typeNames_.emplace(typeId, "component #" + std::to_string(typeId)).first;
    return it->second;
}

}  // namespace client
