#pragma once
// The data object of one download (or of several joined downloads) of one device: what the
// main program, the patient pages and the reports know of any device module's data.
//
// The data object owns its sessions, settings and log records; the pointers that GetSession and
// GetCurrentSettings hand out stay its own and live until it changes them or is destroyed.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "plover/model/CPPCSession.h"
#include "plover/model/CPPCSettings.h"
#include "plover/model/DeviceType.h"

class CArchive;

class CPPCData {
public:
    CPPCData() = default;
    CPPCData(const CPPCData&) = default;
    CPPCData& operator=(const CPPCData&) = default;
    virtual ~CPPCData() = default;

    virtual void GetInfosPat(CByteArray& infos) = 0;
    virtual void SetRawData(const CByteArray& raw) = 0;
    virtual int GetRawData(CByteArray& raw) = 0;  // the length
    virtual CString GetSerialNumber() = 0;
    virtual void SetSerialNumber(CString serial) = 0;
    virtual DeviceType GetDeviceType() = 0;
    virtual void SetDeviceType(DeviceType type) = 0;
    virtual CMyOleDateTime GetDownloadDateTime() = 0;
    virtual void ASCIIExport(CString& text) = 0;
    virtual int GetSessionCount() = 0;
    virtual int GetSettingsCount() = 0;
    virtual int GetApparentSettingsCount() = 0;
    virtual void SetComplianceDuration(const CMyOleDateTimeSpan& duration) = 0;
    virtual unsigned int GetTotalSessionsCount() = 0;
    virtual bool IsDataModified();
    virtual CPPCSession* GetSession(int index) = 0;
    virtual void Serialize(CArchive& ar) = 0;
    virtual int SortSessionFromDLD() = 0;
    virtual CPPCSettings* GetCurrentSettings() = 0;
    // Platforms without date windows or joined downloads keep these four.
    virtual bool IsFiltrable();
    virtual bool IsConcatenable();
    // Joins another download of the same device into this one; -1: not supported.
    virtual int ConcatenateWith(CPPCData* other, int first, int second);
    virtual void SetFilterBounds(CMyOleDateTime& from, CMyOleDateTime& to);
    // How the download reached the program (ORIGIN_DEVICE, ORIGIN_MEMORY_CARD) when it holds no
    // session that says so; 0 when the data cannot tell.
    virtual int GetDataOrigin();
};
