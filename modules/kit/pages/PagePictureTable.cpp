#include "modules/kit/pages/PagePictureTable.h"

namespace modkit {

PagePictureTable::PagePictureTable(const char* tableName, const char* module, UINT pictureId,
                                   const common::resources::PictureCanvas& picture, std::initializer_list<Icon> icons)
    : m_table(tableName), m_registration(Fill(m_table, pictureId, picture, icons), {}, module) {}

platform::ResourceTable& PagePictureTable::Fill(platform::ResourceTable& table, UINT pictureId,
                                                const common::resources::PictureCanvas& picture,
                                                std::initializer_list<Icon> icons) {
    table.AddData(platform::ResourceType::Bitmap, pictureId, picture.ToPng());
    for (const Icon& icon : icons)
        table.AddData(platform::ResourceType::Bitmap, icon.id, DrawDisplayIcon(icon.icon).ToPng());
    return table;
}

}  // namespace modkit
