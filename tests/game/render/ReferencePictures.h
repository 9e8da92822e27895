// Reference pictures of the drawing tests (tests/data/render/<name>.png):
// 15-bit pixels to and from PNG files, where a mismatch's pictures go, and
// the status bar's text boxes, which comparisons leave out because text is
// drawn with the system's fonts, whose glyphs may differ from machine to
// machine.
#pragma once

#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/render/StatusBar.h"
#include "platform/MacTypes.h"

namespace refpicture {

// 5-bit channels to 8 bits and back, losslessly: c << 3 | c >> 2.
inline std::vector<UInt8> ToRgb(const std::vector<UInt16>& px)
{
    std::vector<UInt8> rgb(px.size() * 3);
    for (std::size_t i = 0; i < px.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            const int v = (px[i] >> (10 - 5 * c)) & 31;
            rgb[i * 3 + std::size_t(c)] = UInt8(v << 3 | v >> 2);
        }
    return rgb;
}

inline bool WritePng(const std::string& path, const std::vector<UInt8>& rgb, int w, int h)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// The 15-bit pixels of a w x h PNG file; empty when it cannot be read or has
// another size.
inline std::vector<UInt16> ReadPng(const std::string& path, int w, int h)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    if (image.width != png_uint_32(w) || image.height != png_uint_32(h)) {
        png_image_free(&image);
        return {};
    }
    std::vector<UInt8> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    std::vector<UInt16> px(std::size_t(w) * std::size_t(h));
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = UInt16((rgb[i * 3] >> 3) << 10 | (rgb[i * 3 + 1] >> 3) << 5 | rgb[i * 3 + 2] >> 3);
    return px;
}

// The folder for a mismatch's pictures: GH3_TEST_PICTURES, else the test
// framework's temporary folder.
inline std::string OutputFolder()
{
    const char* dir = std::getenv("GH3_TEST_PICTURES");
    return dir && *dir ? std::string(dir) : ::testing::TempDir();
}

// The reference picture of the given name.
inline std::string ReferencePath(const std::string& name)
{
    return std::string(GH3_TEST_DATA_FOLDER) + "/render/" + name + ".png";
}

// The status bar's boxes that hold text, in screen pixels: the room name's
// box and the parts of the value boxes right of their icons.
inline std::vector<Rect> StatusTextBoxes()
{
    const StatusBar& b = statusBAR;
    std::vector<Rect> boxes = {b.nameRect};
    for (const Rect* r : {&b.rocksRect, &b.livesRect, &b.elixirsRect, &b.warpsRect, &b.gasRect, &b.bombsRect,
                          &b.keysRect, &b.scoreRect, &b.dayRect})
        boxes.push_back(Rect{r->top, SInt16(r->left + 15), r->bottom, SInt16(r->right + 4)});
    return boxes;
}

inline bool InStatusTextBox(int x, int y)
{
    static const std::vector<Rect> boxes = StatusTextBoxes();
    for (const Rect& r : boxes)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

}  // namespace refpicture
