#pragma once
// One settings record of a device, as the rest of the system sees it.

#include "plover/model/DeviceType.h"

class CArchive;

class CPPCSettings {
public:
    CPPCSettings() = default;
    CPPCSettings(const CPPCSettings&) = default;
    CPPCSettings& operator=(const CPPCSettings&) = default;
    virtual ~CPPCSettings() = default;

    // Copies a record of the same class; a record of another class throws std::bad_cast.
    virtual void Assign(const CPPCSettings& other) = 0;
    virtual void Serialize(CArchive& ar) = 0;
    virtual DeviceType GetDeviceType() const = 0;
};
