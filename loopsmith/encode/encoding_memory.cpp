// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/encoding_memory.h"

#include <algorithm>
#include <cstdint>
#include <sys/resource.h>
#include <unistd.h>

namespace loopsmith {
namespace {

// Turns the machine's physical memory and the process's soft limits into one byte budget, then
// shares half of that budget among encodings; a bound that is unknown or absent counts as
// SIZE_MAX, so it drops out of the minimum.
constexpr std::size_t kLeastMemory = std::size_t{64} << 20;

std::size_t PhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return SIZE_MAX;
    }
    const auto total = static_cast<std::uintmax_t>(pages) * static_cast<std::uintmax_t>(pageSize);
    return static_cast<std::size_t>(std::min<std::uintmax_t>(total, SIZE_MAX));
}

// The soft limit of `resource`; SIZE_MAX when there is none.
std::size_t Limit(int resource)
{
    rlimit limit = {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return SIZE_MAX;
    }
    return static_cast<std::size_t>(std::min<std::uintmax_t>(limit.rlim_cur, SIZE_MAX));
}

} // namespace

std::size_t MemoryForEncoding()
{
    const std::size_t most = std::min({PhysicalMemory(), Limit(RLIMIT_AS), Limit(RLIMIT_DATA)});
    return std::max(most / 2, kLeastMemory);
}

std::size_t EncodingsAtOnce(std::size_t wanted, std::size_t bytesEach)
{
    // With a budget of 1 GiB and 100 MiB each, 512 / 100 lets 5 run; a size of zero would divide
    // by zero, so it leaves `wanted` as the bound.
    const std::size_t fit = bytesEach == 0 ? wanted : MemoryForEncoding() / 2 / bytesEach;
    return std::max<std::size_t>(1, std::min(wanted, fit));
}

} // namespace loopsmith
