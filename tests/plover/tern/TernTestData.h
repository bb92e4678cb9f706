#pragma once
// A Tern-platform module's data object for the tests. Its session header is 4 words: the word
// address of the previous session (high byte first), then day, month, year - 2000 and hour.
// Its settings dates are whatever the test gives.

#include <vector>

#include "plover/tern/CTernBaseData.h"

namespace tern_test {

class TestData : public CTernBaseData {
public:
    static constexpr unsigned int kHeaderWords = 4;

    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return GetSettingsCount(); }
    CPPCSettings* GetCurrentSettings() override { return nullptr; }

    CTernBaseSession* CreateAndParseSession(unsigned int index, const CByteArray& bytes, unsigned int headerWords,
                                            DWORD& address) override {
        if (bytes.GetSize() < static_cast<INT_PTR>(headerWords * 2) || headerWords < kHeaderWords) return nullptr;
        const BYTE* b = bytes.GetData();
        address =
            static_cast<DWORD>(b[0]) << 24 | static_cast<DWORD>(b[1]) << 16 | static_cast<DWORD>(b[2]) << 8 | b[3];
        auto* session = new CTernBaseSession;
        session->SetState(SESSION_VALID);
        session->SetNumber(index);
        session->SetDateTime(CMyOleDateTime(2000 + b[6], b[5], b[4], b[7], 0, 0));
        session->SetData(b + headerWords * 2, static_cast<int>(bytes.GetSize()) - static_cast<int>(headerWords * 2),
                         ORIGIN_DEVICE);
        return session;
    }

    void GetSettingsDatesArray(CArray<CMyOleDateTime>& dates, bool& lastIsGuess) override {
        for (const CMyOleDateTime& d : settingsDates) dates.Add(d);
        lastIsGuess = oldestDateIsGuess;
    }

    std::vector<CMyOleDateTime> settingsDates;
    bool oldestDateIsGuess = false;
};

}  // namespace tern_test
