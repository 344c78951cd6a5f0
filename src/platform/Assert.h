// VELMORA_ASSERT: a programming error caught where it happens instead of three calls later.
//
// On in every build but Release (the build defines VELMORA_ASSERTS; assert() is no use here,
// since the dev build's RelWithDebInfo defines NDEBUG). A failed assert prints the condition,
// the message and the place to stderr and aborts. In Release the condition is not evaluated,
// so the code after an assert must still be safe to run (fall back, as the callers do).
#pragma once

namespace Velmora::Platform {

#if defined(VELMORA_ASSERTS)
inline constexpr bool kAssertsEnabled = true;
#else
inline constexpr bool kAssertsEnabled = false;
#endif

namespace Detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line);
}  // namespace Detail

}  // namespace Velmora::Platform

#if defined(VELMORA_ASSERTS)
#define VELMORA_ASSERT(condition, message)                                                \
  ((condition) ? static_cast<void>(0)                                                     \
               : ::Velmora::Platform::Detail::AssertFailed(#condition, message, __FILE__, \
                                                           __LINE__))
#else
#define VELMORA_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
