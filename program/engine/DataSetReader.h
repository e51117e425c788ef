// A data set's document bytes, read a piece at a time: inflated from its zlib stream, or copied
// from an uncompressed one (the administrator operations read source files so). Readers of big
// data sets use it to keep only a piece of the text alive instead of the whole.
#pragma once

#include "engine/DataSets.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

struct z_stream_s;

class TDataSetReader {
  public:
    // AStream must outlive the reader.
    explicit TDataSetReader(const TResourceStream& AStream);
    ~TDataSetReader();
    TDataSetReader(const TDataSetReader&) = delete;
    TDataSetReader& operator=(const TDataSetReader&) = delete;

    // Up to ASize bytes into AOut; 0 only at the end of a sound stream. Throws
    // std::runtime_error when the stream is damaged, ends before its end, or has bytes after it.
    std::size_t Read(char* AOut, std::size_t ASize);

    // The size of the whole document: exact for an uncompressed stream; for a compressed one an
    // estimate from the ratio so far (0 before the first read). A hint for reserving, no more.
    std::size_t EstimatedSize() const;

  private:
    std::span<const std::uint8_t> FBytes;
    std::size_t FCopied = 0;
    std::unique_ptr<z_stream_s> FZlib; // null for an uncompressed stream
    bool FEnded = false;
};

// The size of the document a zlib stream holds, inflated a piece at a time (nothing of the size
// of the document is held). Throws as TDataSetReader::Read does.
std::size_t InflatedSize(std::span<const std::uint8_t> AZlibStream);
