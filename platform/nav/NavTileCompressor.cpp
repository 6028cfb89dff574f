/*
 * Packs bytes into blocks, each a control byte followed by one byte to repeat or a stretch of
 * bytes to copy. compress is greedy: it writes a run wherever at least kMinRun equal bytes start,
 * and otherwise a literal that ends before the next such run. decompress relies on the same
 * constants, so changing them makes stored data unreadable.
 */
#include "platform/nav/NavTileCompressor.h"

#include <cstring>

namespace platform {

namespace {

// A control byte below 0x80 starts (c + 1) literal bytes; from 0x80 up it repeats the next byte
// (c - 0x80 + kMinRun) times.
constexpr int kMinRun = 3;
// The highest control byte, 0xFF, means 0x7F + 3 = 130 repeats. A run of 200 becomes blocks of 130
// and 70.
constexpr int kMaxRun = 0x7F + kMinRun;
constexpr int kMaxLiteral = 0x80;

int RunAt(const unsigned char* p, int i, int n) {
    int r = 1;
    while (i + r < n && r < kMaxRun && p[i + r] == p[i]) ++r;
    return r;
}

}  // namespace

// Without runs, each started group of 128 bytes costs one control byte: 300 bytes give 300 + 3 + 1
// = 304.
int NavTileCompressor::maxCompressedSize(const int bufferSize) {
    return bufferSize + (bufferSize + kMaxLiteral - 1) / kMaxLiteral + 1;
}

dtStatus NavTileCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                     unsigned char* compressed, const int maxSize, int* compressedSize) {
    int i = 0;
    int o = 0;
    while (i < bufferSize) {
        const int run = RunAt(buffer, i, bufferSize);
        if (run >= kMinRun) {
            if (o + 2 > maxSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
            compressed[o++] = static_cast<unsigned char>(0x80 + run - kMinRun);
            compressed[o++] = buffer[i];
            i += run;
            continue;
        }
        // No run starts at i, so len reaches at least 1, and len - 1 stays within 0 to 127, below
        // the run codes.
        int len = 0;
        while (i + len < bufferSize && len < kMaxLiteral && RunAt(buffer, i + len, bufferSize) < kMinRun)
            ++len;
        if (o + 1 + len > maxSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        compressed[o++] = static_cast<unsigned char>(len - 1);
        std::memcpy(compressed + o, buffer + i, static_cast<size_t>(len));
        o += len;
        i += len;
    }
    *compressedSize = o;
    return DT_SUCCESS;
}

dtStatus NavTileCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                       unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    int i = 0;
    int o = 0;
    while (i < compressedSize) {
        const int c = compressed[i++];
        if (c >= 0x80) {
            const int run = c - 0x80 + kMinRun;
            // Checked before the value byte is read or the run written, so a cut-off block or an
            // overlong run fails. Five equal bytes, for example, arrive as 0x82 and the value.
            if (i >= compressedSize || o + run > maxBufferSize) return DT_FAILURE | DT_INVALID_PARAM;
            std::memset(buffer + o, compressed[i++], static_cast<size_t>(run));
            o += run;
        } else {
            const int len = c + 1;
            if (i + len > compressedSize || o + len > maxBufferSize) return DT_FAILURE | DT_INVALID_PARAM;
            std::memcpy(buffer + o, compressed + i, static_cast<size_t>(len));
            i += len;
            o += len;
        }
    }
    *bufferSize = o;
    return DT_SUCCESS;
}

}  // namespace platform
