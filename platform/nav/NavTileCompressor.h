#pragma once
// Run-length coder for tile cache layers. A layer is mostly long runs of equal heights and areas, so
// this keeps cached tiles small without another library. The tile cache calls it when it stores and
// rebuilds tiles; decoding checks every bound because cached tiles come from disk.
#include <DetourTileCacheBuilder.h>

namespace platform {

class NavTileCompressor final : public dtTileCacheCompressor {
public:
    int maxCompressedSize(const int bufferSize) override;
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

}  // namespace platform
