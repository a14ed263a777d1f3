// What the process's limits leave at this moment: address space under an address-space limit
// (prlimit --as) and descriptors under the open-file limit. For callers whose libraries do not
// survive running out (fontconfig crashes when memory fails while it reads its configuration),
// and for telling a library's vague failure ("x11 not available") by its real cause.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// True unless an address-space limit leaves less than `bytes` to map now.
bool AddressSpaceLeft(std::size_t bytes);

// True when `count` more descriptors can be opened now.
bool DescriptorsLeft(int count);

// The open-file limit run into, as a reason to show: "too many open files (the limit is 8)".
std::string OpenFileLimitReason();

}  // namespace platform
