/*
 * Finds the string-table text for a device model code by searching a short table, with one
 * fallback text for unlisted codes.
 */
#include "plover/model/DeviceType.h"

namespace plover {

namespace {

constexpr UINT kTextUnknownModel = 2070;

struct ModelText {
    int code;
    UINT textId;
};

// The ids jump from 2089 to 2694 between platforms, so they are listed, not computed from the
// code.
constexpr ModelText kModelTexts[] = {
    {MORVANE_ALDER, 2079},   {MORVANE_BIRCH, 2080},     {MORVANE_CEDAR, 2081},   {MORVANE_MAPLE, 2082},
    {MORVANE_MAPLEST, 2089}, {SOMNIVALE_ALDER, 2694},   {SOMNIVALE_BIRCH, 2695}, {SOMNIVALE_CEDAR, 2696},
    {SOMNIVALE_MAPLE, 2697}, {SOMNIVALE_MAPLEST, 2698},
};

}  // namespace

UINT DeviceTypeTextId(int deviceType) {
    for (const ModelText& m : kModelTexts)
        if (m.code == deviceType) return m.textId;
    return kTextUnknownModel;
}

CString DeviceTypeName(int deviceType) {
    CString name;
    name.LoadString(DeviceTypeTextId(deviceType));
    return name;
}

}  // namespace plover
