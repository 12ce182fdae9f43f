// Turns a PNG drawn from an SVG source into the JPEG that the application names.
#include "platform/graphics/Image.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pngjpeg <in.png> <out.jpg>\n");
        return 2;
    }
    qk::Image picture = qk::Image::fromFile(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "pngjpeg: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string bytes = picture.encodeJPEG(0.9);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "pngjpeg: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
