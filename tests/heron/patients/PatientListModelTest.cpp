/*
 * Checks the sorting and filtering behind the patient list, and the reading of typed birth dates,
 * without opening a window. The string table is registered first in each test, before the model or
 * the date functions are used. The model tests run on one model throughout, so each result depends
 * on the sort and filter chosen before it.
 */
#include <gtest/gtest.h>

#include "heron/patients/PatientDates.h"
#include "heron/patients/PatientListModel.h"
#include "heron/resources/ProgramResources.h"

namespace {

// birth is a day number as COleDateTime counts them; 0 stands for an unknown date and is marked
// null.
CPUIDIdentity Person(const char* last, const char* puid, double birth = 0) {
    CMyOleDateTime date(birth);
    if (birth == 0) date.SetStatus(COleDateTime::null);
    return CPUIDIdentity(CString::FromUtf8(last), u"", date, u"", CString::FromUtf8(puid), u"", 2460);
}

std::vector<std::string> Ids(const PatientListModel& model) {
    std::vector<std::string> ids;
    for (const CPUIDIdentity* i : model.Rows()) ids.push_back(i->GetPUID().ToUtf8());
    return ids;
}

TEST(PatientListModel, SortsStablyWithUnknownBirthDatesFirstAndKeepsTheOrderThroughAFilter) {
    heron::RegisterStringTable();
    PatientListModel model;
    model.SetIdentities({Person("beta", "P1", 20000), Person("Alpha", "P2"), Person("alpha", "P3", 10000),
                         Person("Alpha", "P4", 20000), Person("Ábel", "P5", 15000)});
    model.SortBy(PatientListModel::kBirthDate);
    // P2 has no date and comes first; P1 and P4 share day 20000 and keep the order they were given
    // in.
    EXPECT_EQ(Ids(model), (std::vector<std::string>{"P2", "P3", "P5", "P1", "P4"}));
    model.SortBy(PatientListModel::kLastName);
    // By code unit A < a < b < Á, so Ábel comes after beta. P2 stays ahead of P4, as in the sort
    // before.
    EXPECT_EQ(Ids(model), (std::vector<std::string>{"P2", "P4", "P3", "P1", "P5"})) << "code-unit order, ties kept";
    // A filter keeps the order chosen; a letter beyond Z shows all.
    model.FilterByLetter(1);
    EXPECT_EQ(Ids(model), (std::vector<std::string>{"P2", "P4", "P3"})) << "Á is not A";
    model.FilterByLetter(27);
    EXPECT_EQ(Ids(model).size(), 5u);
    EXPECT_EQ(model.GetChoice(), PatientListModel::Choice::All);
    model.SearchLastName(u"ÁB");
    EXPECT_EQ(Ids(model), (std::vector<std::string>{"P5"}));
    // An unknown column is ignored and the last one chosen stays.
    model.SortBy(99);
    EXPECT_EQ(model.GetSortColumn(), PatientListModel::kLastName);
}

TEST(PatientDates, BirthDatesAreTakenOnlyAsRealPastDays) {
    heron::RegisterStringTable();
    struct Case {
        const char* text;
        bool ok;
        int year, month, day;
    };
    // 1952 is a leap year and 1951 is not; 13/01 fails because the month comes first.
    const Case cases[] = {
        {"03/04/1950", true, 1950, 3, 4}, {"3-4-1950", true, 1950, 3, 4},  {"02/29/1952", true, 1952, 2, 29},
        {"02/29/1951", false, 0, 0, 0},   {"04/31/1950", false, 0, 0, 0},  {"13/01/1950", false, 0, 0, 0},
        {"03/04/50", false, 0, 0, 0},     {"03/04/3000", false, 0, 0, 0},  {"03/04", false, 0, 0, 0},
        {"3/4/1950/1", false, 0, 0, 0},   {"03/04/19500", false, 0, 0, 0}, {"abc", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CMyOleDateTime date;
        EXPECT_EQ(heron::patients::ParseDate(CString::FromUtf8(c.text), date), c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(date.GetYear() == c.year && date.GetMonth() == c.month && date.GetDay() == c.day) << c.text;
        }
    }
    // Starts as a valid date, so the null status checked below must come from the parse.
    CMyOleDateTime none(1.0);
    EXPECT_TRUE(heron::patients::ParseDate(u"", none));
    EXPECT_EQ(none.GetStatus(), COleDateTime::null) << "no birth date";
    EXPECT_EQ(heron::patients::DateFormatHint().ToUtf8(), "mm/dd/yyyy");
}

// A refused birth date is told for what it is: a day to come is a day, not a wrong format.
TEST(PatientDates, ARefusedBirthDateIsToldWhyItIsRefused) {
    heron::RegisterStringTable();
    // Taken from the clock, so it tests the limit to the day, which the year 3000 cannot.
    const CString tomorrow = (CMyOleDateTime::GetTickCount() + COleDateTimeSpan(1, 0, 0, 0)).FormatDate();
    const struct {
        CString text;
        const char* told;
    } cases[] = {
        {u"03/04/3000", "Please enter a valid value."},
        {tomorrow, "Please enter a valid value."},
        {u"04/31/1950", "mm/dd/yyyy"},
        {u"abc", "mm/dd/yyyy"},
    };
    for (const auto& c : cases) {
        CMyOleDateTime date;
        EXPECT_FALSE(heron::patients::ParseDate(c.text, date)) << c.text.ToUtf8();
        EXPECT_EQ(heron::patients::BirthDateMessage(c.text).ToUtf8(),
                  "Date of Birth : " + c.text.ToUtf8() + "\n" + c.told);
    }
}

}  // namespace
