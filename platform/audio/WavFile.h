#pragma once
// Reading and writing RIFF/WAVE files. The reader accepts what our tools and common editors write
// (PCM 8/16/24/32-bit, IEEE float 32-bit, 1 or 2 channels, extensible headers) and rejects anything
// else with a message; it never reads past the data it was given. The writer produces 16-bit PCM,
// which is what the sound generator ships.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct WavData {
    int sampleRate = 0;          // frames per second
    int channels = 0;            // 1 or 2
    std::vector<float> samples;  // interleaved, [-1, 1]
};

class WavFile {
public:
    // Parses a whole file held in memory. Returns false and sets `error` (no path) on bad data.
    static bool Parse(const std::vector<uint8_t>& bytes, WavData& out, std::string& error);
    // Reads and parses a file; `error` names the path.
    static bool Read(const std::string& path, WavData& out, std::string& error);
    // Writes mono or interleaved stereo samples as 16-bit PCM, clipping to [-1, 1].
    static bool Write16(const std::string& path, const std::vector<float>& samples, int sampleRate,
                        int channels, std::string& error);
    static std::vector<uint8_t> Encode16(const std::vector<float>& samples, int sampleRate, int channels);
};

}  // namespace platform
