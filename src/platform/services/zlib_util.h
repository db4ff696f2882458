#pragma once

// Compression in the zlib format (RFC 1950: a deflate stream with a two-byte
// header and an Adler-32 trailer), the format of the local stores.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// Always succeeds for any input, the empty one included. Deterministic: the
// same bytes always give the same output.
std::vector<uint8_t> zlibCompress(std::span<const uint8_t> data);

// The inflated bytes, or nullopt when `data` is not exactly one complete zlib
// stream: bad header or checksum, gzip or raw deflate, a stream cut short,
// bytes after its end, or more than `maxOutput` bytes once inflated. Trailing
// bytes are refused because a store holds exactly what was written, so
// anything more means the file is not ours. Inflating stops as soon as the
// output passes `maxOutput`, so a small hostile input cannot make it allocate
// more than that.
std::optional<std::vector<uint8_t>> zlibDecompress(std::span<const uint8_t> data, size_t maxOutput);

}  // namespace platform
