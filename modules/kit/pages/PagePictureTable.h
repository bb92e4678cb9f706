#pragma once
// A module's pictures for its device screen's pages: its own device picture and the kit's display
// icons its display codes raise, drawn when the module loads into a table of the module's own,
// which joins the resource chain while the module is loaded.

#include <initializer_list>
#include <vector>

#include "common/resources/PictureCanvas.h"
#include "modules/kit/pages/DisplayIcons.h"
#include "platform/core/ResourceRegistration.h"

namespace modkit {

class PagePictureTable {
public:
    struct Icon {
        UINT id;
        DisplayIcon icon;
    };

    // `module`: the owner name the module's tables are registered under.
    PagePictureTable(const char* tableName, const char* module, UINT pictureId,
                     const common::resources::PictureCanvas& picture, std::initializer_list<Icon> icons);
    PagePictureTable(const char* tableName, const char* module, UINT pictureId,
                     const common::resources::PictureCanvas& picture, const std::vector<Icon>& icons);
    PagePictureTable(const PagePictureTable&) = delete;
    PagePictureTable& operator=(const PagePictureTable&) = delete;

    const platform::ResourceModule& Module() const { return m_table; }

    // The display's ramp and its three blocks under the module's numbers.
    static std::vector<Icon> RampAndBlocks(UINT ramp, UINT lowerBlock, UINT upperBlock, UINT bothBlocks);

private:
    static platform::ResourceTable& Fill(platform::ResourceTable& table, UINT pictureId,
                                         const common::resources::PictureCanvas& picture,
                                         const std::vector<Icon>& icons);

    platform::ResourceTable m_table;
    platform::ResourceRegistration m_registration;
};

}  // namespace modkit
