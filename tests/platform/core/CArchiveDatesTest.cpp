/*
 * Checks how dates and spans pass through an archive. Each item takes twelve bytes, a four-byte
 * status and then an eight-byte double, both little-endian. One test stores four items, compares
 * the raw bytes and loads them back; the other loads hand-made bytes with a status outside the
 * known ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/COleDateTime.h"
#include "platform/core/COleDateTimeSpan.h"

namespace {

using Bytes = std::vector<BYTE>;

// As the system's own date class derives from the framework's.
class CDerivedDate : public COleDateTime {
public:
    using COleDateTime::COleDateTime;
};

}  // namespace

TEST(CArchiveDates, DatesAndSpansAreTheirStatusThenTheirValue) {
    COleDateTime date(1.25);
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    CDerivedDate derived(-1.25);
    COleDateTimeSpan span(-0.5);
    span.SetStatus(COleDateTimeSpan::invalid);

    CMemFile file;
    {
        // The inner scope destroys the archive, which flushes its buffer; without that the bytes
        // might not be in the file when it is compared.
        CArchive ar(&file, CArchive::store);
        ar << date << none << derived << span;
    }
    const Bytes expected = {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x3F,  // valid, 1.25
        2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,     // null, 0.0
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0xBF,  // a derived date goes the same way: valid, -1.25
        1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0xBF,  // invalid span, -0.5
    };
    EXPECT_EQ(file.Data(), expected);

    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    COleDateTime d1, d2;
    CDerivedDate d3;
    COleDateTimeSpan s1;
    ar >> d1 >> d2 >> d3 >> s1;
    EXPECT_EQ(d1.m_dt, 1.25);
    EXPECT_EQ(d1.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(d2.GetStatus(), COleDateTime::null);
    EXPECT_EQ(d3.m_dt, -1.25);
    EXPECT_EQ(s1.m_span, -0.5);
    EXPECT_EQ(s1.GetStatus(), COleDateTimeSpan::invalid);
}

TEST(CArchiveDates, AnUnknownStatusReadsAsInvalid) {
    CMemFile file(Bytes{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // status 7, 1.0
    CArchive ar(&file, CArchive::load);
    COleDateTime d;
    // Only the status is replaced: 7 becomes invalid, while the double 0x3FF0000000000000 still
    // loads as 1.0.
    ar >> d;
    EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(d.m_dt, 1.0);
}
