/*
 * Supplies the checked access behind a system's world field and the readable type names used in
 * injection errors.
 */
#include "ecs/system.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "ecs/inject.h"

namespace ecs {

System::~System() = default;

World* WorldRef::Checked() const {
    if (!world_) throw std::logic_error("ecs: world field used before the schedule injected it");
    return world_;
}

std::string detail::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the deleter must be std::free, which accepts
    // null too.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace ecs
