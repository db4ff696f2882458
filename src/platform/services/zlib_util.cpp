#include "platform/services/zlib_util.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace platform {

namespace {

// zlib counts in uInt; feed it at most this much at a time.
constexpr size_t kChunk = size_t{1} << 20;

uInt chunkOf(size_t remaining) {
    return static_cast<uInt>(std::min(remaining, kChunk));
}

}  // namespace

std::vector<uint8_t> zlibCompress(std::span<const uint8_t> data) {
    z_stream zs{};
    // The default level costs half of the best for a file a few per cent larger.
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::bad_alloc();
    std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(std::min<size_t>(data.size(), kChunk))));
    size_t consumed = 0, produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (produced == out.size()) out.resize(out.size() * 2);
        zs.next_in = const_cast<Bytef*>(data.data() + consumed);
        zs.avail_in = chunkOf(data.size() - consumed);
        zs.next_out = out.data() + produced;
        zs.avail_out = chunkOf(out.size() - produced);
        uInt inBefore = zs.avail_in, outBefore = zs.avail_out;
        bool last = consumed + zs.avail_in == data.size();
        rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        consumed += inBefore - zs.avail_in;
        produced += outBefore - zs.avail_out;
        if (rc == Z_STREAM_ERROR) {
            deflateEnd(&zs);
            throw std::bad_alloc();
        }
    }
    deflateEnd(&zs);
    out.resize(produced);
    return out;
}

std::optional<std::vector<uint8_t>> zlibDecompress(std::span<const uint8_t> data, size_t maxOutput) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw std::bad_alloc();
    // One byte of room past the cap tells "exactly at the cap" from "above it".
    const size_t limit = maxOutput == std::numeric_limits<size_t>::max() ? maxOutput : maxOutput + 1;
    std::vector<uint8_t> out;
    size_t consumed = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (out.size() >= limit) break;
        size_t produced = out.size();
        size_t room = std::min(limit - produced, std::max<size_t>(produced, 4096));
        out.resize(produced + std::min(room, kChunk));
        zs.next_in = const_cast<Bytef*>(data.data() + consumed);
        zs.avail_in = chunkOf(data.size() - consumed);
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(out.size() - produced);
        uInt inBefore = zs.avail_in, outBefore = zs.avail_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        consumed += inBefore - zs.avail_in;
        out.resize(produced + (outBefore - zs.avail_out));
        // No progress with input left to give means the stream is cut short.
        if (rc == Z_BUF_ERROR && consumed == data.size()) break;
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || consumed != data.size() || out.size() > maxOutput) return std::nullopt;
    return out;
}

}  // namespace platform
