#pragma once
// Whether the tests (and the programs beside them) are built with AddressSanitizer, whose
// allocator keeps freed memory in quarantine: a resident-memory figure measures it, not the
// program, so the checks of memory handed back are left to the plain build.

namespace slots {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace slots
