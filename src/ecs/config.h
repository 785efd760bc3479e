#pragma once
// How the ECS places its code: ECS_INLINE for the short steps of a component change that belong
// inside the caller's loop, ECS_NOINLINE for the rare roads and growth kept out of it, so that a
// walk's loop keeps its registers. Other compilers get plain inline functions.
#if defined(__GNUC__)
#define ECS_INLINE [[gnu::always_inline]] inline
#define ECS_NOINLINE [[gnu::noinline]]
#else
#define ECS_INLINE inline
#define ECS_NOINLINE
#endif
