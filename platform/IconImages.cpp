// The icon files: PNG pictures decoded with libpng, read once and kept by name.
#include "platform/IconImages.h"

#include <png.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/Nibs.h"

namespace mac {

namespace {

std::string gIconFolder;
// Every name asked for, with its picture (null: missing or refused).
std::map<std::string, std::unique_ptr<IconImage>> gIcons;

// Icon files larger than this are refused without being read.
constexpr long kIconFileMax = 4 << 20;

std::string IconFolder()
{
    if (!gIconFolder.empty()) return gIconFolder;
    std::string nibs = GetNibFolder();
    while (nibs.size() > 1 && nibs.back() == '/') nibs.pop_back();
    std::size_t slash = nibs.rfind('/');
    if (slash == std::string::npos) return "icons";
    return nibs.substr(0, slash + 1) + "icons";
}

}  // namespace

OSStatus DecodeIconPNG(const UInt8* bytes, std::size_t length, IconImage* out)
{
    return DecodePNG(bytes, length, kIconMaxSide, out);
}

OSStatus DecodePNG(const UInt8* bytes, std::size_t length, SInt32 maxSide, IconImage* out)
{
    if (!out || !bytes) return paramErr;
    *out = IconImage{};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // libpng checks every length and checksum against the bytes given.
    if (!png_image_begin_read_from_memory(&image, bytes, length)) {
        png_image_free(&image);
        return iconDataErr;
    }
    if (image.width == 0 || image.height == 0 || maxSide <= 0 || image.width > UInt32(maxSide) ||
        image.height > UInt32(maxSide)) {
        png_image_free(&image);
        return iconDataErr;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<UInt8> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return iconDataErr;
    }
    out->width = SInt32(image.width);
    out->height = SInt32(image.height);
    out->rgba = std::move(pixels);
    return noErr;
}

void SetIconFolder(const char* path)
{
    gIconFolder = path ? path : "";
    gIcons.clear();
}

const IconImage* LoadIconImage(const char* name)
{
    if (!name || !*name) return nullptr;
    const std::string folder = IconFolder();
    const std::string key = folder + "/" + name;
    auto found = gIcons.find(key);
    if (found != gIcons.end()) return found->second.get();
    std::unique_ptr<IconImage> icon;
    const std::string path = key + ".png";
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::vector<UInt8> bytes;
        long size = -1;
        if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        if (size > 0 && size <= kIconFileMax && std::fseek(f, 0, SEEK_SET) == 0) {
            bytes.resize(std::size_t(size));
            if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        }
        std::fclose(f);
        auto decoded = std::make_unique<IconImage>();
        if (!bytes.empty() && DecodeIconPNG(bytes.data(), bytes.size(), decoded.get()) == noErr)
            icon = std::move(decoded);
        else
            std::fprintf(stderr, "icon \"%s\" is not a readable PNG image of at most %d pixels a side\n",
                         path.c_str(), int(kIconMaxSide));
    }
    const IconImage* result = icon.get();
    gIcons[key] = std::move(icon);
    return result;
}

void ResetIconsForTesting()
{
    gIconFolder.clear();
    gIcons.clear();
}

}  // namespace mac
