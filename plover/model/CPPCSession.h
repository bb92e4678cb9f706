#pragma once
// One therapy session, as the main program, the patient pages and the reports see it; every
// device platform implements it.

#include "common/base/CMyOleDateTime.h"
#include "plover/model/DeviceEnums.h"

class CArchive;

class CPPCSession {
public:
    CPPCSession() = default;
    CPPCSession(const CPPCSession&) = default;
    CPPCSession& operator=(const CPPCSession&) = default;
    virtual ~CPPCSession() = default;

    virtual void SetNumber(const unsigned int& number) = 0;
    virtual CMyOleDateTime GetDateTime() const = 0;  // the start
    virtual CMyOleDateTime GetNCDate() const = 0;    // the night the start belongs to
    virtual CMyOleDateTimeSpan GetGlobalDuration() const = 0;
    virtual CMyOleDateTimeSpan GetUsingDuration() const = 0;
    virtual COMPLIANCE_ORIGIN GetDataOrigin() const = 0;
    virtual void Serialize(CArchive& ar) = 0;
};
