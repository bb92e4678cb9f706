// The patient row of a Morvane settings sheet, from the patient block a download keeps.

#include <gtest/gtest.h>

#include <string>

#include "modules/kit/morvane/device/SheetIdentity.h"
#include "tests/modules/kit/device/SheetSupport.h"

namespace {

using modkit::morvane::SheetIdentity;

TEST(SheetIdentity, ThePatientNameComesFromTheBlockOrNotAtAll) {
    CByteArray shortBlock = screenkit::PatientBlock(u"Lindqvist", u"Maia");
    // One byte short of the four names.
    shortBlock.SetSize(219);
    const struct {
        const char* name;
        CByteArray block;
        CString expected;
    } cases[] = {
        {"both names", screenkit::PatientBlock(u"Lindqvist", u"Ma\u00EFa"), CString(u"Lindqvist, Ma\u00EFa")},
        {"blanks after the names", screenkit::PatientBlock(u"Berg   ", u"Ola "), CString(u"Berg, Ola")},
        {"first name only", screenkit::PatientBlock(u"", u"Ola"), CString(u", Ola")},
        {"no names", screenkit::PatientBlock(u"", u""), CString()},
        {"a block too short", shortBlock, CString()},
        {"no block", CByteArray(), CString()},
    };
    for (const auto& c : cases) EXPECT_EQ(SheetIdentity::PatientName(c.block), c.expected) << c.name;
}

}  // namespace
