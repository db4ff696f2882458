#pragma once

// Byte helpers shared by the tests of the stores and the zlib and XML helpers.

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace testbytes {

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

inline Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<uint8_t>(gen());
    return out;
}

}  // namespace testbytes
