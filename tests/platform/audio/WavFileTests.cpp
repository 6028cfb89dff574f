// WAV reading and writing: what our generator writes reads back, other common encodings decode to
// the right values, and broken files are refused with a message instead of being read past their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "tests/support/TempDir.h"

using namespace platform;

namespace {

// WAV files are put together byte by byte in memory, low byte first, and handed to WavFile::Parse.
// A WavSpec describes the header, BuildWav turns it and the payload into chunks, and the table
// tests change just the fields their case is about, next to the expected levels or message. The
// round-trip test uses the real encoder instead, and the last test goes through the disk and
// AudioClip::LoadWav.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Untouched defaults give a valid 16-bit mono file, so a case names only what differs. The tables
// use designated initializers, which must follow declaration order: moving a field here can stop
// them compiling.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: the right value
    bool extensible = false;
    // -1 picks the right size: 16 bytes, or 40 when extensible.
    int fmtSize = -1;
    bool withFmt = true;
    bool withData = true;
    int declaredData = -1;  // -1: the real size
};

std::vector<uint8_t> BuildWav(const WavSpec& w, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // An unrelated chunk first, as editors write: the reader must skip it.
    b.insert(b.end(), {'L', 'I', 'S', 'T'});
    // The size is odd on purpose: 3 bytes are declared but 4 follow, because chunks are padded to
    // an even length. A reader that forgets the pad byte looks for the next chunk one byte too
    // early.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    if (w.withFmt) {
        b.insert(b.end(), {'f', 'm', 't', ' '});
        // fmtSize changes the declared size, not the fields written below. With 8, all 16 bytes
        // still follow. The padding loop at the end only fills up a larger size; its 12 + 12 + 8
        // are the RIFF header, the LIST chunk and this chunk's own header.
        const uint32_t size = w.fmtSize >= 0 ? uint32_t(w.fmtSize) : (w.extensible ? 40u : 16u);
        Put32(b, size);
        // An extensible file carries the marker 0xFFFE here and its real format code further down.
        Put16(b, w.extensible ? 0xFFFE : w.format);
        Put16(b, w.channels);
        Put32(b, w.rate);
        Put32(b, w.rate * w.channels * w.bits / 8);
        // The derived value is an integer division: 16-bit stereo gives 4, but 12-bit mono gives
        // 1, which is why the 12-bit case sets 2 itself.
        Put16(b, uint16_t(w.blockAlign >= 0 ? w.blockAlign : w.channels * w.bits / 8));
        Put16(b, w.bits);
        if (w.extensible) {
            // Counts the extension bytes after this field: 2 + 4 + 2 + 14 = 22. With the 16 basic
            // bytes and this field's own 2, that makes the 40 declared above.
            Put16(b, 22);
            Put16(b, w.bits);
            Put32(b, 0);
            Put16(b, w.format);
            b.insert(b.end(), 14, 0);
        }
        while (b.size() < 12 + 12 + 8 + size) b.push_back(0);
    }
    if (w.withData) {
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        // A declared size can disagree with the payload; the bytes appended stay the same.
        Put32(b, w.declaredData >= 0 ? uint32_t(w.declaredData) : uint32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    }
    // Filled in last because the total is known only now. It leaves out the first 8 bytes, the tag
    // and this size itself. The copy uses the machine's byte order, so it matches the format on
    // little-endian hosts.
    const uint32_t riff = uint32_t(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float f : values) {
        uint32_t u;
        // Copies the bit pattern; a cast would convert the number instead.
        std::memcpy(&u, &f, 4);
        Put32(out, u);
    }
    return out;
}

}  // namespace

TEST(WavFile, SixteenBitFilesRoundTripWithinTwoSteps) {
    for (int channels : {1, 2}) {
        for (int rate : {22050, 44100, 48000}) {
            std::vector<float> in;
            for (int i = 0; i < 1000; ++i) in.push_back(std::sin(i * 0.01f) * 0.9f);
            in.push_back(1.5f);  // clipped on the way out
            in.push_back(-1.5f);
            // Stereo needs whole frames. The 1002 samples so far are already even, so this matters
            // only if the list above changes.
            if (in.size() % channels) in.push_back(0);
            WavData out;
            std::string error;
            ASSERT_TRUE(WavFile::Parse(WavFile::Encode16(in, rate, channels), out, error)) << error;
            EXPECT_EQ(out.sampleRate, rate);
            EXPECT_EQ(out.channels, channels);
            ASSERT_EQ(out.samples.size(), in.size());
            // The input is clamped before comparing, so 1.5 must come back as about 1. Two 16-bit
            // steps are allowed for rounding and scaling.
            for (size_t i = 0; i < in.size(); ++i)
                EXPECT_NEAR(out.samples[i], std::clamp(in[i], -1.0f, 1.0f), 2.0 / 32767) << i;
        }
    }
}

struct DecodeCase {
    const char* what;
    WavSpec format;
    std::vector<uint8_t> data;
    std::vector<float> expected;
};

TEST(WavFile, CommonEncodingsDecodeToTheSameLevels) {
    // Levels are fractions of full scale. 8-bit samples are centred on 128, so 255 gives 127/128
    // and 0 gives -1. The 16-bit bytes 00 40 are 0x4000, 16384 / 32768 = 0.5, and 00 C0 is the
    // same below zero. A float of 2.0 is clamped to 1.
    const std::vector<DecodeCase> cases = {
        {"8-bit unsigned", {.bits = 8}, {128, 255, 0, 192}, {0.0f, 127 / 128.0f, -1.0f, 0.5f}},
        {"16-bit", {.bits = 16}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"24-bit", {.bits = 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"32-bit integer", {.bits = 32}, {0, 0, 0, 0x40, 0, 0, 0, 0xC0}, {0.5f, -0.5f}},
        {"32-bit float", {.format = 3, .bits = 32}, FloatBytes({0.25f, -0.75f, 2.0f}), {0.25f, -0.75f, 1.0f}},
        {"extensible 16-bit", {.bits = 16, .extensible = true}, {0x00, 0x20}, {0.25f}},
        {"stereo 16-bit", {.channels = 2, .bits = 16}, {0x00, 0x40, 0x00, 0xC0, 0, 0}, {0.5f, -0.5f}},
        {"odd trailing byte ignored", {.bits = 16}, {0x00, 0x40, 0x11}, {0.5f}},
        {"declared size past the end", {.bits = 16, .declaredData = 4000}, {0x00, 0x40}, {0.5f}},
    };
    for (const auto& c : cases) {
        WavData out;
        std::string error;
        ASSERT_TRUE(WavFile::Parse(BuildWav(c.format, c.data), out, error)) << c.what << ": " << error;
        // Must stop the test on a mismatch, as the loop indexes both vectors by the expected
        // length.
        ASSERT_EQ(out.samples.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(out.samples[i], c.expected[i], 1e-6) << c.what;
    }
}

struct BadCase {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
};

TEST(WavFile, BrokenFilesAreRefusedWithAReason) {
    // Two whole 16-bit mono frames, so in the cases built from it the fault lies in the header
    // fields or a left-out chunk, not in the payload.
    const std::vector<uint8_t> sample = {0, 0, 0, 0};
    const std::vector<BadCase> cases = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"other RIFF", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
        {"no format", BuildWav({.withFmt = false}, sample), "no format chunk"},
        {"no data", BuildWav({.withData = false}, sample), "no data chunk"},
        {"short format", BuildWav({.fmtSize = 8}, sample), "format chunk is truncated"},
        {"three channels", BuildWav({.channels = 3}, sample), "unsupported channel count 3"},
        {"compressed", BuildWav({.format = 2, .bits = 4}, sample), "unsupported encoding"},
        {"12-bit", BuildWav({.bits = 12, .blockAlign = 2}, sample), "unsupported encoding"},
        {"zero rate", BuildWav({.rate = 0}, sample), "unsupported sample rate 0"},
        {"wrong alignment", BuildWav({.bits = 16, .blockAlign = 3}, sample), "block alignment 3"},
    };
    for (const auto& c : cases) {
        WavData out;
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, out, error)) << c.what;
        // Looks for a fragment, so the message may say more around it.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got '" << error << "'";
    }
}

TEST(WavFile, LoadingErrorsNameTheFile) {
    const testsupport::TempDir dir("orvane-wav");
    const auto bad = dir / "bad.wav";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(bad) << "this is text";
    for (const auto& path : {bad, dir / "missing.wav"}) {
        std::string error;
        EXPECT_EQ(AudioClip::LoadWav(path.string(), &error), nullptr);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
    }
    const auto good = dir / "Tone.wav";
    std::string error;
    ASSERT_TRUE(WavFile::Write16(good.string(), std::vector<float>(4410, 0.25f), 44100, 1, error)) << error;
    auto clip = AudioClip::LoadWav(good.string(), &error);
    ASSERT_NE(clip, nullptr) << error;
    // The clip is named after the file without folder or extension, with its capitals kept.
    EXPECT_EQ(clip->name(), "Tone");
    EXPECT_EQ(clip->frames(), 4410);
    EXPECT_NEAR(clip->lengthSeconds(), 0.1, 1e-9);
}
