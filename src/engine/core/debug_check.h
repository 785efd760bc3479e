#pragma once
// Checks of rules that, once broken, would corrupt memory later and far from the cause: a pointer
// kept into a destroyed object, modules going in another order than they came. They are on in
// every build but Release, so the test builds run them. A failed check prints its message and stops
// the program there.
//
//   if (kDebugChecks && g_current != this) FailCheck("PhysicsModule| ...");
#include <string_view>

namespace engine {

#ifdef ECHO_DEBUG_CHECKS
inline constexpr bool kDebugChecks = true;
#else
inline constexpr bool kDebugChecks = false;
#endif

[[noreturn]] void FailCheck(std::string_view message);

}  // namespace engine
