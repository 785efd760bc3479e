/*
 * Owns one ECS world with its schedule and takes it through creation, init, passes and teardown.
 * The caller fills the builder that Create returns before calling Init, which drops the builder
 * and so ends the use of that reference. The watcher and the error handler are shared by all
 * hosts.
 */
#include "game/startup/world_host.h"

#include <exception>

#include "engine/core/log.h"

namespace client {
namespace {
// Not owned: it must be reset to nullptr before the watcher goes away.
WorldHostWatcher* g_watcher = nullptr;
WorldHost::PassErrorHandler g_passErrorHandler;
}  // namespace

void WorldHost::SetWatcher(WorldHostWatcher* watcher) {
    g_watcher = watcher;
}

void WorldHost::SetPassErrorHandler(PassErrorHandler handler) {
    g_passErrorHandler = std::move(handler);
}

ScheduleBuilder& WorldHost::Create() {
    // An earlier schedule has to go before the world it refers to is replaced.
    Teardown();
    world_ = std::make_unique<ecs::World>();
    pointerCheck_ = std::make_unique<WorldPointerCheck>(*world_);
    systems_ = std::make_unique<ecs::Systems>(*world_);
    builder_ = std::make_unique<ScheduleBuilder>(*systems_);
    if (g_watcher) g_watcher->OnWorldCreated(*this);
    return *builder_;
}

bool WorldHost::Init(const char* owner) {
    // With 52 names and 55 systems this adds three, so it must precede TakeNames.
    builder_->NameAppended("removal of UI events");
    names_ = builder_->TakeNames();
    builder_.reset();
    if (g_watcher) g_watcher->OnInitBegin(*this);
    try {
        systems_->Init();
        if (g_watcher) g_watcher->OnPassEnd(*this);
        initialised_ = true;
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(owner) + "| init failed: " + e.what());
        Teardown();
        return false;
    }
}

void WorldHost::Run(const char* owner) {
    if (!running()) return;
    if (g_watcher) g_watcher->OnPassBegin(*this);
    try {
        systems_->Run();
        lastError_.clear();
    } catch (const std::exception& e) {
        if (g_watcher) g_watcher->OnPassEnd(*this);
        // Errors A, A, B, A log three lines; a pass that succeeds clears the memory.
        if (lastError_ != e.what()) {
            const std::string note = g_passErrorHandler ? g_passErrorHandler(e.what()) : std::string();
            engine::Log::Error(std::string(owner) + "| pass ended: " + e.what() + (note.empty() ? "" : " (" + note + ")"));
        }
        lastError_ = e.what();
        return;
    }
    if (g_watcher) g_watcher->OnPassEnd(*this);
}

void WorldHost::Teardown() {
    if (systems_) {
        // The watcher is told first, while world and schedule can still be read.
        if (g_watcher) g_watcher->OnWorldDestroying(*this);
        systems_->Destroy();
        systems_.reset();
        pointerCheck_.reset();
        world_->Destroy();
        world_.reset();
    }
    builder_.reset();
    initialised_ = false;
}

}  // namespace client
