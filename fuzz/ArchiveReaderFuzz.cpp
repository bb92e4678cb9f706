// Reads an archive of fuzzed bytes as a script of the reads the system's loaders make: numbers,
// texts, dates, arrays, lists and objects with class tags and back-references. Every failure
// must be a CArchiveException; a text read must store and read back unchanged.

#include <cstdint>
#include <cstdlib>
#include <set>

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/COleDateTime.h"
#include "platform/core/Collections.h"

namespace {

// Objects may point at one another (and at themselves), so none owns another: every live one
// is tracked and freed after the run.
std::set<CObject*>& Live() {
    static std::set<CObject*> live;
    return live;
}

class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    CFuzzNode() { Live().insert(this); }
    ~CFuzzNode() override { Live().erase(this); }
    void Serialize(CArchive& ar) override {
        ar >> m_n >> m_text;
        if (m_n & 1) ar >> m_next;
        if (m_n & 2) m_items.Serialize(ar);
    }

    int m_n = 0;
    CString m_text;
    CObject* m_next = nullptr;
    CArray<WORD, WORD> m_items;
};
IMPLEMENT_SERIAL(CFuzzNode, CObject, 1)

class CFuzzLeaf : public CObject {
    DECLARE_SERIAL(CFuzzLeaf)
public:
    CFuzzLeaf() { Live().insert(this); }
    ~CFuzzLeaf() override { Live().erase(this); }
    void Serialize(CArchive& ar) override { ar >> m_date; }
    COleDateTime m_date;
};
IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 2 | VERSIONABLE_SCHEMA)

void CheckTextRoundTrip(const CString& text) {
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        out << text;
    }
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    CString back;
    in >> back;
    if (back != text) std::abort();
}

void Run(CArchive& ar) {
    for (;;) {
        BYTE op = 0;
        ar >> op;
        switch (op % 10) {
            case 0: {
                int v;
                ar >> v;
                break;
            }
            case 1: {
                CString s;
                ar >> s;
                CheckTextRoundTrip(s);
                break;
            }
            case 2: {
                COleDateTime d;
                COleDateTimeSpan s;
                ar >> d >> s;
                break;
            }
            case 3:
                ar.ReadObject(nullptr);
                break;
            case 4: {
                CFuzzNode* node = nullptr;
                ar >> node;
                break;
            }
            case 5:
                CByteArray().Serialize(ar);
                break;
            case 6:
                CStringArray().Serialize(ar);
                break;
            case 7:
                CList<int>().Serialize(ar);
                break;
            case 8: {
                UINT schema = 0;
                ar.ReadClass(nullptr, &schema);
                break;
            }
            default: {
                BYTE buf[64];
                ar.Read(buf, op % 64);
                (void)ar.ReadCount();
                break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CMemFile file(data, size);
    try {
        CArchive ar(&file, CArchive::load);
        Run(ar);
    } catch (CArchiveException* e) {
        e->Delete();
    }
    while (!Live().empty()) delete *Live().begin();
    return 0;
}
