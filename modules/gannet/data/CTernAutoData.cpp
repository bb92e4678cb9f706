#include "modules/gannet/data/CTernAutoData.h"

namespace gannet {

CTernAutoData::CTernAutoData(const CTernAutoData& other) : CTernBaseData() {
    *this = other;
}

CTernAutoData& CTernAutoData::operator=(const CTernAutoData& other) {
    if (this == &other) return *this;
    CTernBaseData::operator=(other);
    m_InventoryNumber = other.m_InventoryNumber;
    m_CurrentSettings = other.m_CurrentSettings;
    m_DefaultParameters = other.m_DefaultParameters;
    return *this;
}

CTernAutoData::~CTernAutoData() {
    DestroySettings();
    DestroySessions();
}

}  // namespace gannet
