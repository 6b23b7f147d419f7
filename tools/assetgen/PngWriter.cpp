/*
 * Turns raw pixels into a complete PNG held in memory. Both public calls hand byte rows to one
 * encoder, which filters each row, compresses the result into a zlib stream and wraps it in
 * checksummed chunks. Compression works in two layers: a match finder picks literals or
 * back-references, and a bit writer packs their codes. The order of chunks, and of the bits within
 * the stream, is fixed by the formats.
 */
#include "tools/assetgen/PngWriter.h"

#include <array>
#include <cstdlib>
#include <string>

namespace Assetgen {

namespace {

// Returns the running value without the final inversion, so a caller has to xor the result with
// 0xFFFFFFFF to get the checksum PNG stores. The table is built on the first call and reused
// afterwards.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

// Packs bits into bytes from the lowest bit up, as deflate wants. Writing 1 in one bit and then 1
// in two bits gives the byte 0x03. Fresh bytes start at zero, so unused high bits of the last byte
// are already valid padding.
class BitWriter {
public:
    std::vector<uint8_t> bytes;

    void Bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used == 0)
                bytes.push_back(0);
            bytes.back() |= static_cast<uint8_t>(((value >> i) & 1u) << used);
            used = (used + 1) & 7;
        }
    }
    /// Huffman codes go most significant bit first.
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i)
            Bits((code >> i) & 1u, 1);
    }

private:
    int used = 0;
};

// Deflate's fixed Huffman table as arithmetic: the four ranges have code lengths 8, 9, 7 and 8.
// Value 65 becomes 0x71 in 8 bits, and 256, the end-of-block mark, becomes seven zero bits.
void Literal(BitWriter& out, int value) {
    if (value < 144)
        out.Code(0x30u + static_cast<uint32_t>(value), 8);
    else if (value < 256)
        out.Code(0x190u + static_cast<uint32_t>(value - 144), 9);
    else if (value < 280)
        out.Code(static_cast<uint32_t>(value - 256), 7);
    else
        out.Code(0xC0u + static_cast<uint32_t>(value - 280), 8);
}

// Smallest length for each symbol from 257 up, paired by index with the number of extra bits that
// follow. Length 258 has its own last entry with no extra bits.
constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs a length of 3 to 258 and a distance of 1 to 32768, or the searches run off the tables.
// Length 20 picks base 19, so symbol 269 with extra value 1 in 2 bits; distance 100 picks base 97,
// so code 13 with extra value 3 in 5 bits.
void Match(BitWriter& out, int length, int distance) {
    int l = 28;
    while (kLengthBase[static_cast<size_t>(l)] > length)
        --l;
    Literal(out, 257 + l);
    out.Bits(static_cast<uint32_t>(length - kLengthBase[static_cast<size_t>(l)]),
             kLengthExtra[static_cast<size_t>(l)]);
    int d = 29;
    while (kDistBase[static_cast<size_t>(d)] > distance)
        --d;
    out.Code(static_cast<uint32_t>(d), 5);
    out.Bits(static_cast<uint32_t>(distance - kDistBase[static_cast<size_t>(d)]),
             kDistExtra[static_cast<size_t>(d)]);
}

// zlib stream: one fixed-Huffman deflate block with greedy hash-chain matching.
std::vector<uint8_t> Zlib(const std::vector<uint8_t>& data) {
    constexpr int kWindow = 32768, kMaxChain = 48, kHashSize = 1 << 15;
    BitWriter out;
    out.bytes = {0x78, 0x01};
    // Marks this block as the last one; the next two bits select the fixed Huffman codes.
    out.Bits(1, 1);
    out.Bits(1, 2);
    // head holds the newest position for each hash and prev links each position to the one before
    // it with the same hash; -1 ends a chain.
    std::vector<int> head(kHashSize, -1), prev(data.size(), -1);
    auto hash = [&](size_t i) {
        return static_cast<int>(((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1));
    };
    size_t i = 0;
    while (i < data.size()) {
        int bestLength = 0, bestDistance = 0;
        if (i + 3 <= data.size()) {
            const int h = hash(i);
            int candidate = head[static_cast<size_t>(h)];
            for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
                const int distance = static_cast<int>(i) - candidate;
                // Chains run from newest to oldest, so once one candidate is too far back the rest
                // are too.
                if (distance > kWindow)
                    break;
                int length = 0;
                const size_t limit = std::min<size_t>(258, data.size() - i);
                // Comparing real bytes makes hash collisions harmless. The match may run past
                // position i into the bytes it is itself producing, which deflate allows: ten
                // equal bytes become one literal and a match of length 9 at distance 1.
                while (static_cast<size_t>(length) < limit &&
                       data[static_cast<size_t>(candidate + length)] == data[i + static_cast<size_t>(length)])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == 258)
                        break;
                }
                candidate = prev[static_cast<size_t>(candidate)];
            }
        }
        const size_t step = bestLength >= 3 ? static_cast<size_t>(bestLength) : 1;
        if (bestLength >= 3)
            Match(out, bestLength, bestDistance);
        else
            Literal(out, data[i]);
        // Enters every position the match covered, not just its start, so later matches can begin
        // inside it. The last two bytes are left out because the hash reads three.
        for (size_t k = 0; k < step; ++k, ++i)
            if (i + 3 <= data.size()) {
                const int h = hash(i);
                prev[i] = head[static_cast<size_t>(h)];
                head[static_cast<size_t>(h)] = static_cast<int>(i);
            }
    }
    Literal(out, 256);
    // Adler-32 of the uncompressed data, stored high byte first on the byte boundary after the
    // block. Empty input gives 1.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    const uint32_t adler = (b << 16) | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.bytes.push_back(static_cast<uint8_t>(adler >> shift));
    return out.bytes;
}

// The length field counts the body alone, while the checksum covers the type and the body, hence
// the joined copy.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    const auto size = static_cast<uint32_t>(body.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<uint8_t>(size >> shift));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    const uint32_t crc = Crc32(typed.data(), typed.size()) ^ 0xFFFFFFFFu;
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<uint8_t>(crc >> shift));
}

// Each row takes the filter (none, sub, up) with the smallest sum of magnitudes, the usual heuristic.
std::vector<uint8_t> Filter(int height, size_t rowBytes, size_t pixelBytes, const uint8_t* raw) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(height) * (rowBytes + 1));
    std::vector<uint8_t> best(rowBytes), trial(rowBytes);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = raw + static_cast<size_t>(y) * rowBytes;
        const uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        long bestScore = -1;
        uint8_t bestType = 0;
        for (uint8_t type = 0; type < 3; ++type) {
            long score = 0;
            for (size_t i = 0; i < rowBytes; ++i) {
                // Neighbours outside the picture count as zero, as PNG defines. The left neighbour
                // is the same channel of the previous pixel, so it lies pixelBytes back rather
                // than one byte.
                const uint8_t left = i >= pixelBytes ? row[i - pixelBytes] : 0;
                const uint8_t up = above ? above[i] : 0;
                trial[i] = static_cast<uint8_t>(row[i] - (type == 1 ? left : type == 2 ? up : 0));
                // Read as signed, a difference of 255 counts as 1, because it stands for a step of
                // -1.
                score += std::abs(static_cast<int8_t>(trial[i]));
            }
            // The negative start makes type 0 the first best; on a tie the lower type stays.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                best = trial;
            }
        }
        out.push_back(bestType);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

// raw must hold height rows of width * pixelBytes bytes with no padding between them.
std::vector<uint8_t> Encode(int width, int height, uint8_t bitDepth, uint8_t colourType, size_t pixelBytes,
                            const uint8_t* raw) {
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    for (int value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    // Three zeros complete the 13-byte header: deflate compression, the standard filter set and no
    // interlacing.
    header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Zlib(Filter(height, static_cast<size_t>(width) * pixelBytes, pixelBytes, raw)));
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace

std::vector<uint8_t> PngWriter::Rgba8(int width, int height, const std::vector<uint8_t>& rgba) {
    return Encode(width, height, 8, 6, 4, rgba.data());
}

std::vector<uint8_t> PngWriter::Grey16(int width, int height, const std::vector<uint16_t>& grey) {
    std::vector<uint8_t> raw;
    raw.reserve(grey.size() * 2);
    for (uint16_t v : grey) {
        raw.push_back(static_cast<uint8_t>(v >> 8));  // PNG samples are big-endian.
        raw.push_back(static_cast<uint8_t>(v & 0xFFu));
    }
    return Encode(width, height, 16, 0, 2, raw.data());
}

}  // namespace Assetgen
