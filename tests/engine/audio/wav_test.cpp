// The WAV writer: a 44-byte little-endian PCM header that players accept, then the samples as
// 16-bit values, clamped to full scale.
#include "engine/audio/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Puts the lowest byte first. The top byte is made unsigned before its shift, because a value of
// 128 or more moved up 24 bits does not fit a signed int.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::int16_t S16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

TEST(Wav, AHeaderPlayersAcceptAndSixteenBitSamplesClampedToFullScale) {
    const float samples[] = {0.0f, 0.5f, -1.0f, 3.0f, NAN};
    const std::vector<std::uint8_t> b = engine::EncodeWav(samples, 22050);
    // Five samples of two bytes follow the header.
    ASSERT_EQ(b.size(), 44u + 10u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 54 - 8 = 46.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 24), 22050u);
    EXPECT_EQ(U32(b, 28), 44100u) << "bytes a second, mono 16-bit";
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), 10u);
    EXPECT_EQ(S16(b, 44), 0);
    // 0.5 * 32767 is 16383.5, rounded away from zero.
    EXPECT_EQ(S16(b, 46), 16384);
    // Both signs use the scale 32767, so -1 does not reach -32768.
    EXPECT_EQ(S16(b, 48), -32767);
    EXPECT_EQ(S16(b, 50), 32767) << "too loud is full scale";
    EXPECT_EQ(S16(b, 52), 0) << "not a number is silence";
}

}  // namespace
