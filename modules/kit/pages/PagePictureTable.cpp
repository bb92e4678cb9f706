/*
 * Draws a module's device picture and display icons as PNG data into a resource table and
 * registers that table, all during construction. Both constructors end in the one taking a vector,
 * which runs Fill while it initialises the registration.
 */
#include "modules/kit/pages/PagePictureTable.h"

namespace modkit {

PagePictureTable::PagePictureTable(const char* tableName, const char* module, UINT pictureId,
                                   const common::resources::PictureCanvas& picture, std::initializer_list<Icon> icons)
    : PagePictureTable(tableName, module, pictureId, picture, std::vector<Icon>(icons)) {}

// m_table must stay declared before m_registration: Fill writes into it in the second initialiser,
// so the pictures are in place before the table is registered, and the registration is destroyed
// before the table.
PagePictureTable::PagePictureTable(const char* tableName, const char* module, UINT pictureId,
                                   const common::resources::PictureCanvas& picture, const std::vector<Icon>& icons)
    : m_table(tableName), m_registration(Fill(m_table, pictureId, picture, icons), {}, module) {}

std::vector<PagePictureTable::Icon> PagePictureTable::RampAndBlocks(UINT ramp, UINT lowerBlock, UINT upperBlock,
                                                                    UINT bothBlocks) {
    return {{ramp, DisplayIcon::Triangle},
            {lowerBlock, DisplayIcon::LowerBlock},
            {upperBlock, DisplayIcon::UpperBlock},
            {bothBlocks, DisplayIcon::BothBlocks}};
}

platform::ResourceTable& PagePictureTable::Fill(platform::ResourceTable& table, UINT pictureId,
                                                const common::resources::PictureCanvas& picture,
                                                const std::vector<Icon>& icons) {
    table.AddData(platform::ResourceType::Bitmap, pictureId, picture.ToPng());
    for (const Icon& icon : icons)
        table.AddData(platform::ResourceType::Bitmap, icon.id, DrawDisplayIcon(icon.icon).ToPng());
    return table;
}

}  // namespace modkit
