/*
 * Converts between WAVE bytes and interleaved float samples. Parse walks the chunks to find the
 * format and the data, checks the format as a whole and then decodes sample by sample; Read adds
 * file access and puts the path in front of the message. Encode16 builds a complete file in memory
 * and Write16 stores it. Parse writes to its output only after the last check, so a rejected file
 * leaves the caller's data as it was.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

// Assembled byte by byte, so it works at any alignment and on any host byte order.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// The array size of 5 admits a four-letter literal plus its terminator, which is not written.
void PutTag(std::vector<uint8_t>& b, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool WavFile::Parse(const std::vector<uint8_t>& bytes, WavData& out, std::string& error) {
    const size_t n = bytes.size();
    // The 12 bytes are "RIFF", a size and "WAVE"; the size is not checked, since the walk below is
    // bounded by the real buffer length.
    if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Requires a whole 8-byte chunk header, which also keeps n - body from going below zero.
    while (pos + 8 <= n) {
        const uint8_t* chunk = bytes.data() + pos;
        size_t size = Le32(chunk + 4);
        size_t body = pos + 8;
        size_t avail = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Unlike the data chunk, a format chunk must be present in full, because its fields
            // are read at fixed offsets.
            if (size < 16 || size > avail) {
                error = "format chunk is truncated";
                return false;
            }
            const uint8_t* f = bytes.data() + body;
            format = Le16(f);
            channels = Le16(f + 2);
            rate = Le32(f + 4);
            blockAlign = Le16(f + 12);
            bits = Le16(f + 14);
            if (format == kFormatExtensible) {
                // The sub-format sits at offset 24, beyond the 16 bytes checked above.
                if (size < 40) {
                    error = "extensible format chunk is truncated";
                    return false;
                }
                format = Le16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            // Some writers leave the size at 0 or 0xFFFFFFFF while streaming; take what is there.
            dataSize = std::min(size, avail);
            // If the data came first, the walk goes on to look for the format; the saved pointer
            // stays valid because the buffer does not change.
            if (haveFmt) break;
        }
        // A chunk that claims more than is left ends the walk, as there is no next header to find.
        if (size > avail) break;
        // Chunks are padded to an even length, so a 5-byte body advances by 6.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) {
        error = "no format chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    if (channels != 1 && channels != 2) {
        error = "unsupported channel count " + std::to_string(channels) + " (expected 1 or 2)";
        return false;
    }
    if (rate < 1000 || rate > 384000) {
        error = "unsupported sample rate " + std::to_string(rate);
        return false;
    }
    const bool isFloat = format == kFormatFloat && bits == 32;
    const bool isPcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isPcm) {
        error = "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                " bits); expected PCM 8/16/24/32-bit or float 32-bit";
        return false;
    }
    const size_t bytesPerSample = bits / 8;
    // Decoding assumes tightly packed samples: 16-bit stereo must have a block of 4 bytes.
    if (blockAlign != bytesPerSample * channels) {
        error = "block alignment " + std::to_string(blockAlign) + " does not match the format";
        return false;
    }
    // Rounds down to whole frames, so a cut-off tail is dropped: 11 bytes of 16-bit stereo hold 5
    // samples, of which 4 are kept. The checks above rule out a zero divisor.
    const size_t count = dataSize / bytesPerSample / channels * channels;
    out.sampleRate = static_cast<int>(rate);
    out.channels = channels;
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * bytesPerSample;
        float v = 0;
        if (isFloat) {
            v = std::bit_cast<float>(Le32(s));
            // A NaN would pass through std::clamp unchanged, so non-finite samples become silence
            // here.
            if (!std::isfinite(v)) v = 0;
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about
            // 0.992.
            v = (float(s[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = float(int16_t(Le16(s))) / 32768.0f;
        } else if (bits == 24) {
            // The bytes are placed at the top of the word so the shift back down carries the sign:
            // FF FF FF becomes -1, not 16777215.
            int32_t x = int32_t((uint32_t(s[0]) << 8) | (uint32_t(s[1]) << 16) | (uint32_t(s[2]) << 24)) >> 8;
            v = float(x) / 8388608.0f;
        } else {
            v = float(double(int32_t(Le32(s))) / 2147483648.0);
        }
        out.samples[i] = std::clamp(v, -1.0f, 1.0f);
    }
    return true;
}

bool WavFile::Read(const std::string& path, WavData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (!Parse(bytes, out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

std::vector<uint8_t> WavFile::Encode16(const std::vector<float>& samples, int sampleRate, int channels) {
    std::vector<uint8_t> b;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 100 samples
    // make 200 data bytes, 236 here and a file of 244.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, kFormatPcm);
    Put16(b, uint16_t(channels));
    Put32(b, uint32_t(sampleRate));
    Put32(b, uint32_t(sampleRate * channels * 2));
    Put16(b, uint16_t(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : samples) {
        float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Full scale is written as 32767 but Parse divides by 32768, so 1.0 reads back as about
        // 0.99997.
        Put16(b, uint16_t(int16_t(std::lround(c * 32767.0f))));
    }
    return b;
}

bool WavFile::Write16(const std::string& path, const std::vector<float>& samples, int sampleRate,
                      int channels, std::string& error) {
    std::vector<uint8_t> b = Encode16(samples, sampleRate, channels);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot create the file";
        return false;
    }
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    // Pushes buffered bytes out now, so that a failed write shows in the check below rather than
    // going unnoticed in the destructor.
    out.flush();
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace platform
