#pragma once

#include <cstdlib>
#include <libexif/exif-data.h>
#include <string>

namespace qk {

// Puts an EXIF segment with the orientation tag right after the JPEG's start marker.
inline std::string withOrientation(const std::string& jpeg, int orientation)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, ExifShort(orientation));
    unsigned char* data = nullptr;
    unsigned int length = 0;
    exif_data_save_data(exif, &data, &length);
    std::string segment = "\xff\xe1";
    segment += char((length + 2) >> 8);
    segment += char((length + 2) & 0xff);
    segment.append(reinterpret_cast<char*>(data), length);
    free(data);
    exif_entry_unref(entry);
    exif_data_unref(exif);
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

} // namespace qk
