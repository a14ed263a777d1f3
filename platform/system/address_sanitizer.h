// Defines TARNWICK_ADDRESS_SANITIZER in a build with AddressSanitizer, whichever compiler says so
// and however: its shadow memory, terabytes of address space reserved at start, rules out any
// test that limits the address space.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TARNWICK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_ADDRESS_SANITIZER 1
#endif
#endif
