// Curves, their items and the rectangles in points.

#include <gtest/gtest.h>

#include "common/graphs/CCurve.h"
#include "common/graphs/CDoubleRect.h"
#include "platform/core/CException.h"
#include "platform/ui/GdiTypes.h"

namespace {

// Each row builds an item through one constructor and lists all four stored values, so a field the
// constructor was not given must read 0 instead of being left unset.
TEST(CurveItem, ConstructorsSetTheirTypeAndOnlyTheirFields) {
    // The half is noon, so a date cut to its whole day on the way in or out would read 45000 and
    // fail.
    const CMyOleDateTime day(45000.5);
    const struct {
        const char* what;
        CCurveItem item;
        CURVE_ITEM_TYPE type;
        // The order differs from the pair constructor: in the range row built from (2, 1, 3), 1 is
        // the low end, yMin, and 3 is the high end, y.
        double x, yMin, y, date;
    } cases[] = {
        {"x and y", CCurveItem(2, 3), CIT_XY, 2, 0, 3, 0},
        {"x and date", CCurveItem(2.0, day), CIT_X_DATE, 2, 0, 0, 45000.5},
        {"date and y", CCurveItem(day, 3.0), CIT_DATE_Y, 0, 0, 3, 45000.5},
        {"x and range", CCurveItem(2, 1, 3), CIT_X_RANGE, 2, 1, 3, 0},
        {"date and range", CCurveItem(day, 1, 3), CIT_DATE_RANGE, 0, 1, 3, 45000.5},
        {"default", CCurveItem(), CIT_XY, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.item.GetType(), c.type) << c.what;
        EXPECT_EQ(c.item.GetX(), c.x) << c.what;
        EXPECT_EQ(c.item.GetYMin(), c.yMin) << c.what;
        EXPECT_EQ(c.item.GetY(), c.y) << c.what;
        EXPECT_EQ(static_cast<double>(c.item.GetDate()), c.date) << c.what;
        // Holds for items built without a date as well: their date is the value 0 with the status
        // valid, not an invalid date.
        EXPECT_EQ(c.item.GetDate().GetStatus(), COleDateTime::valid) << c.what;
    }
    CCurveItem item(day, 3.0);
    // Gives an X to an item built from a date and a Y. The type is fixed at construction, so a
    // filled field does not turn it into another kind of item.
    item.SetX(7);
    item.SetYRange(-1, 9);
    double lo = 0, hi = 0;
    item.GetYRange(lo, hi);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 9);
    EXPECT_EQ(item.GetType(), CIT_DATE_Y) << "setters keep the type";
}

TEST(Curve, DefaultsAreTheDocumentedOnes) {
    // Being const, the object also requires each getter used here to be a const method.
    const CCurve c;
    EXPECT_EQ(c.GetChart(), CC_LINE);
    EXPECT_EQ(c.GetPlotShape(), CP_CIRCLE);
    EXPECT_EQ(c.GetPlotWidth(), 1.0);
    EXPECT_EQ(c.GetColor().GetColorSpace(), CS_RGB);
    EXPECT_EQ(c.GetColor().GetCOLORREF(), RGB(0, 0, 255));
    EXPECT_EQ(c.GetCurveWidth(), 1.0);
    EXPECT_EQ(c.GetDashOn(), 0);
    EXPECT_EQ(c.GetDashOff(), 0);
    EXPECT_EQ(c.GetDrawValues(), 0);
    EXPECT_EQ(c.GetValuesFontName(), CString(u"Arial"));
    EXPECT_EQ(c.GetValuesFontSize(), 8.0);
    EXPECT_EQ(c.GetHistogramRectHatched(), 0);
    EXPECT_EQ(c.GetHistogramItemsSpace(), 2.0);
    EXPECT_EQ(c.GetNegatifValue(), 1);
    EXPECT_TRUE(c.GetLegend().IsEmpty());
    EXPECT_EQ(c.GetItemCount(), 0);
}

// The short form changes the chart alone; the form with three arguments sets chart, colour and
// width together. Both run on one curve, so the second call must replace what the first one kept.
TEST(Curve, SetChartWithOneArgumentKeepsColourAndWidth) {
    CCurve c;
    c.SetChart(CC_HISTOGRAM);
    EXPECT_EQ(c.GetChart(), CC_HISTOGRAM);
    EXPECT_EQ(c.GetColor().GetCOLORREF(), RGB(0, 0, 255));
    EXPECT_EQ(c.GetCurveWidth(), 1.0);
    c.SetChart(CC_BAR, CColor(BC_RED, CS_RGB), 2.5);
    EXPECT_EQ(c.GetChart(), CC_BAR);
    EXPECT_EQ(c.GetColor().GetCOLORREF(), RGB(255, 0, 0));
    EXPECT_EQ(c.GetCurveWidth(), 2.5);
}

TEST(Curve, AddItemFormsGiveTheirTypes) {
    CCurve c;
    const CMyOleDateTime day(45000.0);
    c.AddItem(1.0, 2.0);
    c.AddItem(1.0, day);
    c.AddItem(day, 2.0);
    // Three numbers make a range item, and AddItem has to store the item with its type instead of
    // rebuilding it as a plain point.
    c.AddItem(CCurveItem(1, 0.5, 2));
    // An ASSERT, because the loop below reads four items by index and means nothing with fewer.
    ASSERT_EQ(c.GetItemCount(), 4);
    const CURVE_ITEM_TYPE types[] = {CIT_XY, CIT_X_DATE, CIT_DATE_Y, CIT_X_RANGE};
    for (int i = 0; i < 4; ++i) {
        CCurveItem item;
        // GetItem returns 1 and fills its output when the index exists; items come back in the
        // order they were added.
        ASSERT_EQ(c.GetItem(i, item), 1);
        EXPECT_EQ(item.GetType(), types[i]) << i;
    }
    CCurveItem second;
    c.GetItem(1, second);
    EXPECT_EQ(second.GetY(), 0) << "x and date: y 0";
    CCurveItem third;
    c.GetItem(2, third);
    EXPECT_EQ(third.GetX(), 0) << "date and y: x 0";
    c.RemoveAllItems();
    EXPECT_EQ(c.GetItemCount(), 0);
}

TEST(Curve, GetItemPastTheEndLeavesTheOutputAndANegativeIndexIsRefused) {
    CCurve c;
    c.AddItem(1, 2);
    CCurveItem out(7, 8);
    // Index 1 is the first one past the end of a curve with a single item. The return value 0 is
    // the only signal, since the caller's item still holds 7 and 8.
    EXPECT_EQ(c.GetItem(1, out), 0);
    EXPECT_EQ(out.GetX(), 7);
    EXPECT_EQ(out.GetY(), 8);
    // The exception arrives as a pointer that the catcher has to release. The handler deletes it
    // and throws an int, so the int reaches EXPECT_THROW only if GetItem threw the expected type.
    EXPECT_THROW(
        {
            try {
                c.GetItem(-1, out);
            } catch (CInvalidArgException* e) {
                e->Delete();
                throw 1;
            }
        },
        int);
}

TEST(Curve, CopiesAreIndependent) {
    CCurve source;
    source.SetLegend(u"Pressure");
    source.SetDash(2, 1);
    source.AddItem(1, 2);
    // The copy takes over the dash and the item, then changes its own legend and items; the source
    // must still have one item and its old legend.
    CCurve copy(source);
    copy.AddItem(3, 4);
    copy.SetLegend(u"Leak");
    EXPECT_EQ(source.GetItemCount(), 1);
    EXPECT_EQ(source.GetLegend(), CString(u"Pressure"));
    EXPECT_EQ(copy.GetDashOn(), 2);
    CCurve assigned;
    assigned = copy;
    // Self-assignment must not empty the item array before reading from it: both items are still
    // counted below.
    assigned = assigned;
    EXPECT_EQ(assigned.GetItemCount(), 2);
    CCurveItemArray items;
    items.Add(CCurveItem(5, 6));
    // SetItems replaces the contents, so the count is 1 and not 2 + 1, and the curve it was
    // assigned from keeps its 2.
    assigned.SetItems(items);
    EXPECT_EQ(assigned.GetItemCount(), 1);
    EXPECT_EQ(copy.GetItemCount(), 2);
    EXPECT_EQ(CCurve(items).GetItemCount(), 1);
}

TEST(DoubleRect, ConstructorOrderIsLeftTopRightBottomAndSizesArePositive) {
    CDoubleRect r(10, 20, 4, 5);  // right left of left, bottom above top
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.bottom, 5);
    // Sizes are distances without a sign: 4 - 10 gives 6 and 5 - 20 gives 15, even before the
    // rectangle is normalized.
    EXPECT_EQ(r.Width(), 6);
    EXPECT_EQ(r.Height(), 15);
    r.NormalizeRect();
    EXPECT_EQ(r, CDoubleRect(4, 5, 10, 20));
    // The four amounts belong to left, top, right and bottom and move each side inwards: 4 + 1, 5
    // + 2, 10 - 3 and 20 - 4. Inflating by the same amounts restores the rectangle.
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CDoubleRect(5, 7, 7, 16));
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CDoubleRect(4, 5, 10, 20));
    EXPECT_NE(r, CDoubleRect(4, 5, 10, 20.5));
    EXPECT_EQ(CDoubleRect(CRect(1, 2, 3, 4)), CDoubleRect(1, 2, 3, 4));
    r.InitMembers();
    EXPECT_EQ(r, CDoubleRect());
}

}  // namespace
