#pragma once
// What the Morvane modules' image and card targets share (Osprey, Bilevel): a fuzzed download
// image walked by the module's data object (its first byte the total session count the download
// would have set; an image whose own first byte is not 1 goes to the card parser, as the data
// object hands it on), and a fuzzed card image parsed by the module's card class, which must
// leave the data object as it was when it refuses the card. Nothing may be read outside the
// image, the walk and the search must end, and what is parsed is exported, archived and, for the
// image, loaded again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"

namespace fuzz {

template <class Data>
void ExportAndStore(Data& parsed, CMemFile& file) {
    CString text;
    parsed.ASCIIExport(text);
    (void)parsed.GetApparentSettingsCount();
    CArchive ar(&file, CArchive::store);
    parsed.Serialize(ar);
    ar.Close();
}

template <class Data>
int FuzzDeviceImage(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(size - 1));
    for (std::size_t i = 1; i < size; ++i) image.GetData()[i - 1] = data[i];
    Data parsed;
    parsed.SetRawData(image);
    parsed.SetTotalSessionsCount(data[0]);
    (void)parsed.SortSessionFromDLD();
    CMemFile file;
    ExportAndStore(parsed, file);
    CMemFile back(file.Data());
    CArchive ar(&back, CArchive::load);
    Data loaded;
    loaded.Serialize(ar);
    return 0;
}

template <class Data, class Card>
int FuzzCardImage(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(size));
    for (std::size_t i = 0; i < size; ++i) image.GetData()[i] = data[i];
    Data parsed;
    parsed.SetInventoryNumber(u"BEFORE");
    if (Card::ParseData(parsed, image) != 0) {
        if (parsed.GetInventoryNumber() != CString(u"BEFORE") || parsed.GetSessionCount() != 0) std::abort();
        return 0;
    }
    CMemFile file;
    ExportAndStore(parsed, file);
    return 0;
}

}  // namespace fuzz
