#pragma once
// Whether this build runs under AddressSanitizer. Node pools and the fast process exit are
// off there, so every use after free and every leak is still reported.
namespace bw {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;  // GCC
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;  // Clang
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace bw
