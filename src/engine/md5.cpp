#include "engine/md5.hpp"

#include <array>
#include <cstdint>

namespace eng {

namespace {

// RFC 1321, written out: the digest names saved documents on every build, the browser's too,
// where no crypto library is at hand.
constexpr std::array<uint32_t, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr std::array<int, 16> kShift = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

uint32_t rotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// One step of a round; F is the round's mixing function, G the message word it reads.
template <typename F>
inline void step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, F mix, uint32_t word,
                 uint32_t sine, int shift) {
    a = b + rotateLeft(a + mix(b, c, d) + sine + word, shift);
}

// Each round's sixteen steps, unrolled so that the word index, the constant and the shift fold
// into the code: the rolled loop with its switch cost three times as many instructions a block.
template <int Round, typename F>
inline void mixRound(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* m, F mix) {
    for (int j = 0; j < 16; j += 4) {
        const int i = Round * 16 + j;
        auto word = [&](int k) {
            const int at = i + k;
            switch (Round) {
                case 0:
                    return m[at % 16];
                case 1:
                    return m[(5 * at + 1) % 16];
                case 2:
                    return m[(3 * at + 5) % 16];
                default:
                    return m[(7 * at) % 16];
            }
        };
        step(a, b, c, d, mix, word(0), kSine[i], kShift[Round * 4]);
        step(d, a, b, c, mix, word(1), kSine[i + 1], kShift[Round * 4 + 1]);
        step(c, d, a, b, mix, word(2), kSine[i + 2], kShift[Round * 4 + 2]);
        step(b, c, d, a, mix, word(3), kSine[i + 3], kShift[Round * 4 + 3]);
    }
}

void compress(std::array<uint32_t, 4>& state, const unsigned char* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
               uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    mixRound<0>(a, b, c, d, m,
                [](uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); });
    mixRound<1>(a, b, c, d, m,
                [](uint32_t x, uint32_t y, uint32_t z) { return y ^ (z & (x ^ y)); });
    mixRound<2>(a, b, c, d, m, [](uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; });
    mixRound<3>(a, b, c, d, m, [](uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); });
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

std::string md5Hex(std::string_view data) {
    std::array<uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    size_t whole = data.size() / 64 * 64;
    for (size_t at = 0; at < whole; at += 64)
        compress(state, reinterpret_cast<const unsigned char*>(data.data()) + at);
    // The tail, the 0x80 marker and the bit length fill one or two last blocks.
    unsigned char tail[128] = {0};
    const size_t rest = data.size() - whole;
    for (size_t i = 0; i < rest; ++i) tail[i] = static_cast<unsigned char>(data[whole + i]);
    tail[rest] = 0x80;
    const size_t tailSize = rest < 56 ? 64 : 128;
    const uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
    for (size_t at = 0; at < tailSize; at += 64) compress(state, tail + at);

    static const char* hex = "0123456789abcdef";
    std::string text;
    for (uint32_t word : state) {
        for (int i = 0; i < 4; ++i) {
            const unsigned byte = (word >> (8 * i)) & 0xff;
            text += hex[byte >> 4];
            text += hex[byte & 15];
        }
    }
    return text;
}

}  // namespace eng
