/*
 * Packs and unpacks a whole gzip buffer with a single zlib pass. Compress and Decompress each
 * point a stream at the input and initialise it, then Finish makes the pass and releases the
 * stream.
 */
#include "core/save/gzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <new>

namespace veyrun::Gzip {
namespace {

// The added 16 makes zlib use a gzip header and trailer in place of its own wrapper.
constexpr int GzipWindowBits = MAX_WBITS + 16;
constexpr int MemoryLevel = 8;
/// A hundred times the largest save.
constexpr size_t MaxContentSize = 1 << 20;

z_stream StreamOver(std::string_view input) {
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    return stream;
}

std::optional<std::string> Finish(z_stream& stream, size_t room, int (*process)(z_streamp, int),
                                  int (*end)(z_streamp)) {
    std::string output(room, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(room);
    // Input that is cut short, or output larger than the room, does not reach Z_STREAM_END in one
    // call and gives nothing.
    const bool whole = process(&stream, Z_FINISH) == Z_STREAM_END;
    output.resize(stream.total_out);
    end(&stream);
    return whole ? std::optional(std::move(output)) : std::nullopt;
}

} // namespace

std::string Compress(std::string_view bytes) {
    z_stream stream = StreamOver(bytes);
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, GzipWindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    // deflateBound needs the initialised stream, and that much room lets a single pass finish.
    return Finish(stream, deflateBound(&stream, bytes.size()), deflate, deflateEnd).value();
}

std::optional<std::string> Decompress(std::string_view compressed) {
    z_stream stream = StreamOver(compressed);
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK) throw std::bad_alloc();
    return Finish(stream, MaxContentSize, inflate, inflateEnd);
}

} // namespace veyrun::Gzip
