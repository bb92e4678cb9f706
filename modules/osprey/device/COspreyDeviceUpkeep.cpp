// What the device screen changes of what the device keeps for itself, through the kit's commands:
// the inventory number (10169), the link speed (10170), the patient information in the device's
// memory (10171), the user configuration with the humidifier (10172) and the erasures (10033).

#include "modules/kit/device/UpkeepCommands.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "modules/osprey/screens/DeviceDialogs.h"

namespace osprey {

namespace {

using Upkeep = modkit::UpkeepCommands<COspreyData, COspreyProtocol>;

}  // namespace

void COspreyDevice::OnInventoryNumber() {
    Upkeep(MakeToolHost(), m_Protocol, m_Data).InventoryNumber(Upkeep::InventoryQuestions::EditThenConfirm);
}

void COspreyDevice::OnSerialPort() {
    Upkeep(MakeToolHost(), m_Protocol, m_Data).SerialPort();
}

void COspreyDevice::OnPatientInformation() {
    Upkeep(MakeToolHost(), m_Protocol, m_Data).PatientInformation();
}

void COspreyDevice::OnUserConfiguration() {
    Upkeep(MakeToolHost(), m_Protocol, m_Data).UserConfiguration<UserConfigDlg>();
}

void COspreyDevice::OnEraseData() {
    Upkeep(MakeToolHost(), m_Protocol, m_Data).EraseData();
}

}  // namespace osprey
