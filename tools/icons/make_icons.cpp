// Draws the add-in's command icons and writes them as PNG files:
//   make_icons RESOURCES_FOLDER
// writes render_command/ and export_command/ below it, each with 16x16, 32x32 and 64x64 images and
// their -dark variants (used by the host while a button is highlighted). The output depends on
// nothing but this file, so the committed icons can be checked by drawing them again.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1 and the colour is not multiplied by its alpha, so whoever mixes or
// averages has to weight it, as over() and draw() do.
struct Rgba {
    double r, g, b, a;
};

Rgba over(const Rgba& top, const Rgba& below) {
    const double a = top.a + below.a * (1 - top.a);
    // With both colours fully transparent, mix would divide zero by zero and hand NaN on to the
    // caller.
    if (a <= 0) {
        return {0, 0, 0, 0};
    }
    auto mix = [&](double t, double u) { return (t * top.a + u * below.a * (1 - top.a)) / a; };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

/// The colour of a point of the unit square (0..1 both ways, y down), transparent outside shapes.
using Picture = std::function<Rgba(double x, double y)>;

// The shadow is painted as it is, so its opacity belongs to the palette; the other four are opaque
// and get any lower alpha where they are used.
struct Palette {
    Rgba ink, paper, accent, accent_light, shadow;
};

const Palette normal_palette{{0.22, 0.24, 0.27, 1},
                             {0.97, 0.97, 0.96, 1},
                             {0.90, 0.45, 0.10, 1},
                             {1.00, 0.86, 0.62, 1},
                             {0, 0, 0, 0.28}};
// Highlighted buttons sit on a dark background: lighter outlines, brighter fills.
const Palette dark_palette{{0.86, 0.88, 0.90, 1},
                           {0.30, 0.32, 0.35, 1},
                           {1.00, 0.60, 0.25, 1},
                           {1.00, 0.93, 0.78, 1},
                           {0, 0, 0, 0.45}};

// Dividing by the radii turns the ellipse into a unit circle, so one comparison does; the rim
// itself counts as inside.
bool inside_ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

/// A lit sphere standing on its shadow: the render command.
Picture render_icon(const Palette& p) {
    // The palette is captured by value, so the picture stays valid after the reference passed in
    // is gone.
    return [p](double x, double y) {
        Rgba colour{0, 0, 0, 0};
        // The shadow spans y 0.77 to 0.95 and the sphere reaches down to 0.84; where they overlap
        // the opaque sphere replaces the shadow below.
        if (inside_ellipse(x, y, 0.52, 0.86, 0.36, 0.09)) {
            colour = p.shadow;
        }
        const double cx = 0.5, cy = 0.46, r = 0.38;
        // In units of the radius, so d2 is 1 at the rim and 1 - d2 is the squared height of the
        // surface towards the viewer. The outline begins at d2 0.86, about 0.93 of the radius,
        // which leaves a ring of roughly half a pixel in a 16 pixel icon.
        const double dx = (x - cx) / r, dy = (y - cy) / r, d2 = dx * dx + dy * dy;
        if (d2 <= 1) {
            // Lambert shading with the light above left and in front, plus a specular spot.
            const double dz = std::sqrt(1 - d2);
            const double lx = -0.45, ly = -0.55, lz = 0.70;
            // The light vector is nearly of unit length (squares sum to 0.995), so the dot product
            // works as the cosine; max cuts off the side turned away.
            const double lambert = std::max(0.0, dx * lx + dy * ly + dz * lz);
            // The high power narrows the highlight to a spot: a dot product of 0.9 already falls
            // to about 0.08.
            const double specular = std::pow(std::max(0.0, dz * 0.9 - dx * 0.25 - dy * 0.35), 24);
            // The unlit side keeps a quarter of the accent colour instead of going black.
            const double shade = 0.25 + 0.75 * lambert;
            Rgba lit{p.accent.r * shade, p.accent.g * shade, p.accent.b * shade, 1};
            lit = over(
                {p.accent_light.r, p.accent_light.g, p.accent_light.b, std::min(1.0, specular)},
                lit);
            // A thin outline keeps the sphere readable at 16 pixels.
            colour = d2 > 0.86 ? over({p.ink.r, p.ink.g, p.ink.b, 0.55}, lit) : lit;
        }
        return colour;
    };
}

/// A page with a folded corner and an arrow leaving it: the export command.
Picture export_icon(const Palette& p) {
    return [p](double x, double y) {
        Rgba colour{0, 0, 0, 0};
        // The last condition cuts the top right corner along the line from (0.50, 0.08) to (0.66,
        // 0.24). The corner itself, (0.66, 0.08), gives 0.16 + 0.16 = 0.32, more than the fold of
        // 0.16, and falls outside.
        const double left = 0.14, right = 0.66, top = 0.08, bottom = 0.92, fold = 0.16, line = 0.06;
        const bool in_page = x >= left && x <= right && y >= top && y <= bottom &&
                             (x - (right - fold)) + (top + fold - y) <= fold;
        if (in_page) {
            // The same limits as the page's, drawn in by the line width, so the outline follows
            // the cut corner too.
            const bool edge = x < left + line || x > right - line || y < top + line ||
                              y > bottom - line ||
                              (x - (right - fold)) + (top + fold - y) > fold - line;
            colour = edge ? p.ink : p.paper;
            // Text lines on the page.
            for (double row : {0.36, 0.50, 0.64}) {
                if (!edge && y >= row && y <= row + 0.05 && x >= left + 0.12 && x <= right - 0.16) {
                    colour = {p.ink.r, p.ink.g, p.ink.b, 0.45};
                }
            }
        }
        // The arrow: a shaft and a head pointing right, over the page's lower right corner.
        const double ay = 0.70, shaft = 0.075;
        // The shaft runs on to 0.72 although the head starts at 0.66; the overlap leaves no gap
        // between them.
        const bool in_shaft = x >= 0.44 && x <= 0.72 && std::abs(y - ay) <= shaft;
        // The half height shrinks from about 0.25 at x 0.66 to nothing at the tip, x 0.95.
        const bool in_head = x >= 0.66 && x <= 0.95 && std::abs(y - ay) <= (0.95 - x) * 0.85;
        if (in_shaft || in_head) {
            colour = p.accent;
        }
        return colour;
    };
}

// Returns size * size * 4 bytes, RGBA, rows from the top; encode_png relies on exactly this
// layout.
std::vector<uint8_t> draw(const Picture& picture, int size) {
    constexpr int samples = 8; // per axis, for smooth edges
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit in the middle of their cells, so they lie evenly around the
                    // pixel's centre and none falls on its border.
                    const Rgba c = picture((px + (sx + 0.5) / samples) / size,
                                           (py + (sy + 0.5) / samples) / size);
                    // Weighted by alpha so that transparent samples, which are black, do not
                    // darken the edges. With 32 of 64 samples opaque and the rest empty, the
                    // colour stays that of the opaque ones and alpha becomes 0.5, written as 128.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            auto byte = [](double v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            const double n = samples * samples;
            // Colour is divided by the summed alpha, since PNG stores it unpremultiplied, while
            // alpha is divided by the number of samples. A pixel without any coverage becomes four
            // zero bytes instead of a division by zero.
            pixels.push_back(a > 0 ? byte(r / a) : 0);
            pixels.push_back(a > 0 ? byte(g / a) : 0);
            pixels.push_back(a > 0 ? byte(b / a) : 0);
            pixels.push_back(byte(a / n));
        }
    }
    return pixels;
}

// The CRC-32 that PNG asks for. Since it is inverted on entry and on return, passing an earlier
// result as crc continues the sum over further bytes.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    // Built once, on the first call: each entry holds the effect of eight single-bit steps on one
    // byte value.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

// Most significant byte first, as both PNG fields and the checksum closing a zlib stream need it.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

// The length counts the data alone, while the CRC covers type and data but not the length; start
// is therefore taken between the two. It is an index because the inserts may move the buffer. The
// type must have four characters.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, crc32(png.data() + start, png.size() - start));
}

/// A zlib stream of stored (uncompressed) deflate blocks: icons are tiny, and no library is needed.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z{0x78, 0x01};
    size_t at = 0;
    // A stored block's length has 16 bits, hence the limit of 65535. The body runs at least once,
    // so empty input still yields the final block a stream must have.
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        // The lowest bit marks the last block; the zero bits above it select the stored type.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // The length is followed by its complement, both low byte first. A 16x16 icon has 16 * 65
        // = 1040 raw bytes, 0x0410, written as 10 04 EF FB.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes. The modulus keeps both sums within 16 bits, so they
    // can be packed into one word.
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t byte : raw) {
        s1 = (s1 + byte) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    put32(z, (s2 << 16) | s1);
    return z;
}

// Expects the size * size * 4 bytes of draw(); a shorter vector would be read past its end.
std::vector<uint8_t> encode_png(const std::vector<uint8_t>& rgba, int size) {
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, size);
    put32(header, size);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    chunk(png, "IHDR", header);
    std::vector<uint8_t> raw;
    for (int row = 0; row < size; ++row) {
        // Each row carries its own filter byte, which makes a row of a 16 pixel icon 65 bytes
        // long.
        raw.push_back(0); // no filter
        auto begin = rgba.begin() + static_cast<ptrdiff_t>(row) * size * 4;
        raw.insert(raw.end(), begin, begin + size * 4);
    }
    chunk(png, "IDAT", zlib_stored(raw));
    chunk(png, "IEND", {});
    return png;
}

bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, so that a failure to flush the buffered bytes is noticed too; a file
    // that could not be opened ends up here as well.
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace

// Returns 2 for wrong usage and 1 at the first folder or file that fails, leaving the files
// written until then in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons RESOURCES_FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    struct Icon {
        const char* folder;
        Picture (*make)(const Palette&);
    };
    for (const Icon& icon :
         {Icon{"render_command", render_icon}, Icon{"export_command", export_icon}}) {
        std::error_code error;
        // A folder that exists already is no error, so the tool can run over its earlier output.
        std::filesystem::create_directories(root / icon.folder, error);
        if (error) {
            std::fprintf(stderr, "make_icons: cannot create %s: %s\n",
                         (root / icon.folder).string().c_str(), error.message().c_str());
            return 1;
        }
        for (int size : {16, 32, 64}) {
            for (bool dark : {false, true}) {
                const std::string name = std::to_string(size) + "x" + std::to_string(size) +
                                         (dark ? "-dark" : "") + ".png";
                const Picture picture = icon.make(dark ? dark_palette : normal_palette);
                if (!write_file(root / icon.folder / name, encode_png(draw(picture, size), size))) {
                    return 1;
                }
            }
        }
    }
    return 0;
}
