#pragma once
// FNV-1a, 64 bits: a quick, stable hash of bytes (raster cache keys, a recording's checksum).
// Not for anything that must resist a forger.
#include <cstdint>
#include <string_view>

namespace df {

inline constexpr uint64_t kFnv1aStart = 14695981039346656037ull;

// The hash of `bytes` continued from `hash` (kFnv1aStart for a fresh one).
inline uint64_t Fnv1a(std::string_view bytes, uint64_t hash = kFnv1aStart) {
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace df
