/*
 * Reads a data set's document in pieces of the caller's size. An uncompressed stream is copied
 * from its view, with FCopied marking the next byte. A compressed one is inflated through a zlib
 * state that the constructor starts and the destructor ends, and FEnded makes calls after the end
 * return 0. InflatedSize runs such a reader over a 64 KiB buffer to count the document's bytes.
 */
#include "engine/DataSetReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
[[noreturn]] void Incomplete() {
    throw std::runtime_error("data set is not a complete zlib stream");
}
} // namespace

TDataSetReader::TDataSetReader(const TResourceStream& AStream) : FBytes(AStream.Bytes()) {
    if (!AStream.Compressed())
        return;
    // FZlib takes the state only after inflateInit succeeded, so the destructor never ends a state
    // that was not started.
    auto zlib = std::make_unique<z_stream_s>();
    if (inflateInit(zlib.get()) != Z_OK)
        throw std::runtime_error("zlib could not start inflating");
    FZlib = std::move(zlib);
    FZlib->next_in = const_cast<Bytef*>(FBytes.data());
    FZlib->avail_in = static_cast<uInt>(FBytes.size());
}

TDataSetReader::~TDataSetReader() {
    if (FZlib)
        inflateEnd(FZlib.get());
}

std::size_t TDataSetReader::Read(char* AOut, std::size_t ASize) {
    if (!FZlib) {
        const std::size_t count = std::min(ASize, FBytes.size() - FCopied);
        if (count > 0)
            std::memcpy(AOut, FBytes.data() + FCopied, count);
        FCopied += count;
        return count;
    }
    if (FEnded || ASize == 0)
        return 0;
    FZlib->next_out = reinterpret_cast<Bytef*>(AOut);
    // avail_out is a 32-bit count, so a larger request is served only in part.
    FZlib->avail_out = static_cast<uInt>(std::min<std::size_t>(ASize, UINT32_MAX));
    const uInt asked = FZlib->avail_out;
    // inflate may take header bytes without writing any output and still return Z_OK, so the loop
    // goes on until something is written or the stream ends.
    while (FZlib->avail_out == asked) {
        const int rc = inflate(FZlib.get(), Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            // Bytes after the stream's end are damage as well.
            if (FZlib->avail_in != 0)
                Incomplete();
            FEnded = true;
            break;
        }
        if (rc != Z_OK)
            Incomplete(); // damaged data, or the input ended before the stream did
    }
    return asked - FZlib->avail_out;
}

std::size_t TDataSetReader::EstimatedSize() const {
    if (!FZlib)
        return FBytes.size();
    if (FZlib->total_in == 0)
        return 0;
    // Scales the stream's size by the ratio so far: with 200 bytes in and 1000 out, a 1000-byte
    // stream is estimated at 5000.
    return static_cast<std::size_t>(static_cast<double>(FBytes.size()) * FZlib->total_out /
                                    FZlib->total_in);
}

std::size_t InflatedSize(std::span<const std::uint8_t> AZlibStream) {
    const TResourceStream stream(AZlibStream);
    TDataSetReader reader(stream);
    std::size_t total = 0;
    char piece[64 * 1024];
    while (const std::size_t count = reader.Read(piece, sizeof piece))
        total += count;
    return total;
}
