// The waveform model: channel definitions and copies, links, data filling and the view.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "common/waveforms/CWaveFormGraph.h"
#include "platform/core/CException.h"
#include "tests/platform/core/ThrowsInvalidArg.h"

namespace {

// Builds a channel against the graph without adding it. A test that wants it among the graph's
// channels passes it to AddChannel itself, so ChannelCopyAndComparison can work on loose channels.
CWaveFormChannel Curve(CWaveFormGraph& g, const char16_t* name, CHANNEL_TYPE type = CHANNEL_CURVE,
                       const char16_t* format = u"%d") {
    return CWaveFormChannel(g, name, type, CColor(BC_RED, CS_RGB), nullptr, u"cmH2O", format, true, 0, 20, 5, 0, 0.1,
                            true);
}

CMilliSecDateTime At(int second) {
    return CMilliSecDateTime(2026, 3, 1, 22, 0, second, 0);
}

// Fills n stamps one second apart with sample i * k in channel k.
void Fill(CWaveFormGraph& g, int n) {
    for (int i = 0; i < n; ++i) {
        CArray<UINT> values;
        // One value per channel, in channel order, as AddBloc takes a whole stamp at a time. At i
        // = 3 channel 0 gets 3 and channel 1 gets 6; the k + 1 keeps channel 0 from being all
        // zeros.
        for (int k = 0; k < g.GetChannelCount(); ++k) values.Add(static_cast<UINT>(i * (k + 1)));
        CMilliSecDateTime t = At(i);
        g.AddBloc(t, values, true);
    }
}

}  // namespace

// A format that begins with BITMAP is split into resource ids and leaves the text format empty, so
// a channel has either legend bitmaps or a printed tag. An ordinary format such as %d is kept
// unchanged.
TEST(WaveFormModel, BitmapLegendFormatBecomesAListOfIds) {
    CWaveFormGraph g;
    CWaveFormChannel c = Curve(g, u"Apnoea", CHANNEL_EVENTS, u"BITMAP,210,211");
    ASSERT_EQ(c.GetBitmapLegends().GetSize(), 2);
    EXPECT_EQ(c.GetBitmapLegends()[0], 210u);
    EXPECT_EQ(c.GetBitmapLegends()[1], 211u);
    EXPECT_TRUE(c.GetYLegendTagFormat().IsEmpty());
    EXPECT_FALSE(c.IsEmpty());
    // The channel c holds no samples either, so IsEmpty tells an undefined channel from a defined
    // one and says nothing about its data.
    EXPECT_TRUE(CWaveFormChannel(g).IsEmpty());
    EXPECT_EQ(Curve(g, u"P").GetYLegendTagFormat(), CString(u"%d"));
}

TEST(WaveFormModel, AddChannelNumbersChannelsAndEmptiesTheData) {
    CWaveFormGraph g;
    CWaveFormChannel a = Curve(g, u"Pressure");
    g.AddChannel(a);
    Fill(g, 10);
    EXPECT_EQ(g.GetChannel(0).GetDataCount(), 10);
    CWaveFormChannel b = Curve(g, u"Leak");
    g.AddChannel(b);
    EXPECT_EQ(g.GetChannel(1).GetID(), 1u);
    // The ten stamps already stored have no sample for the new channel, so adding it drops the
    // stamps and the samples of channel 0 too. Channels therefore have to be added before the data
    // is filled in.
    EXPECT_EQ(g.GetTotalValueCount(), 0);
    EXPECT_EQ(g.GetChannel(0).GetDataCount(), 0);
    // With two channels the valid indexes are 0 and 1. Both the exception type and its exact text
    // are pinned, and FAIL ends the test if nothing is thrown.
    try {
        g.GetChannel(2);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
}

// Links are addresses of channels in the graph: adding channels must not move the linked ones,
// and a copied graph must link its own channels.
TEST(WaveFormModel, LinksSurviveAddingChannelsAndFollowACopy) {
    CWaveFormGraph g;
    CWaveFormChannel a = Curve(g, u"Pressure");
    g.AddChannel(a);
    CWaveFormChannel o = Curve(g, u"Max", CHANNEL_OVERLAY);
    g.AddChannel(o);
    g.SetTwin(1, &g.GetChannel(0));
    // Forty more channels are enough to make a plain growing array reallocate several times, which
    // would leave the twin pointer aimed at freed memory. Address and name are both checked
    // afterwards.
    for (int i = 0; i < 40; ++i) {
        CWaveFormChannel more = Curve(g, u"More");
        g.AddChannel(more);
    }
    EXPECT_EQ(g.GetChannel(1).GetTwin(), &g.GetChannel(0));
    EXPECT_EQ(g.GetChannel(1).GetTwin()->GetName(), CString(u"Pressure"));

    // Copying the pointer as it stands would tie the copy to a channel of g, and it would dangle
    // once g is gone. The copy has to aim at its own channel 0.
    CWaveFormGraph copy(g);
    EXPECT_EQ(copy.GetChannel(1).GetTwin(), &copy.GetChannel(0));
}

TEST(WaveFormModel, ChannelCopyAndComparison) {
    CWaveFormGraph g;
    CWaveFormChannel a = Curve(g, u"Pressure");
    a.AddValue(1);
    a.AddValue(2);
    CWaveFormChannel b(a);
    EXPECT_TRUE(a == b);
    // The samples of b still equal those of a, so this shows that the scale takes part in the
    // comparison.
    b.SetScale(0.5);
    EXPECT_TRUE(a != b);
    CWaveFormChannel shorter = Curve(g, u"Pressure");
    shorter.AddValue(1);
    EXPECT_TRUE(a == a);
    // Channels with different sample counts, here 1 against 2, are not simply unequal: comparing
    // them throws. The two lines below go one past the end, as a has samples 0 and 1 and no
    // propagation zone.
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)(shorter == a); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetPropagationZoneAt(0); }));
}

// An overlay takes its place from its twin. Without one the screen and PDF getters have to give an
// empty rectangle instead of following a null link.
TEST(WaveFormModel, OverlayWithoutTwinHasNoRectangle) {
    CWaveFormGraph g;
    CWaveFormChannel o = Curve(g, u"Max", CHANNEL_OVERLAY);
    EXPECT_TRUE(o.GetRectDrawDC().IsRectNull());
    EXPECT_EQ(o.GetRectDisplayPDF(), CDoubleRect());
}

TEST(WaveFormModel, FillDataRejectsMismatchedSizes) {
    CWaveFormGraph g;
    CWaveFormChannel a = Curve(g, u"Pressure");
    g.AddChannel(a);
    CArray<CMilliSecDateTime> times;
    CArray<bool> enabled;
    CArray<UINT> samples;
    for (int i = 0; i < 5; ++i) {
        times.Add(At(i));
        enabled.Add(i != 2);
        samples.Add(static_cast<UINT>(i));
    }
    CArray<CArray<UINT>*> values;
    values.Add(&samples);
    // FillData returns true when it refuses the data and false when it has taken it, hence the
    // expectations that look inverted.
    EXPECT_FALSE(g.FillData(times, enabled, values));
    EXPECT_EQ(g.GetTotalValueCount(), 5);
    EXPECT_EQ(g.GetDisplayedPointCountDC(), 5u);
    EXPECT_EQ(g.GetCursorPosInDtArray(), 2);
    EXPECT_TRUE(g.IsDateEnabled(2));  // the mask is off
    g.SetDisableMask(true);
    EXPECT_FALSE(g.IsDateEnabled(2));

    // Five stamps now meet four flags. The refusal also empties the graph and puts the cursor back
    // to 0; the earlier five samples are not kept.
    enabled.RemoveAt(4);
    EXPECT_TRUE(g.FillData(times, enabled, values));
    EXPECT_EQ(g.GetTotalValueCount(), 0);
    EXPECT_EQ(g.GetChannel(0).GetDataCount(), 0);
    EXPECT_EQ(g.GetCursorPosInDtArray(), 0);

    // A channel given no array would have no sample under the stamps (and the cursor's value
    // tag would read one): the fill is refused as one of the wrong size, not read through null.
    enabled.Add(true);
    EXPECT_FALSE(g.FillData(times, enabled, values));
    values[0] = nullptr;
    EXPECT_TRUE(g.FillData(times, enabled, values));
    EXPECT_EQ(g.GetTotalValueCount(), 0);
    EXPECT_EQ(g.GetChannel(0).GetDataCount(), 0);
}

TEST(WaveFormModel, StampsComeBackAsTheyWereGiven) {
    // Odd stamps too: a fraction of a second in the date part, a negative date, every status.
    std::vector<CMilliSecDateTime> given = {CMilliSecDateTime(2013, 6, 14, 22, 47, 30, 999),
                                            CMilliSecDateTime(2013, 6, 14, 22, 47, 31, 0)};
    CMilliSecDateTime odd;
    // The fraction is not a whole number of seconds, so storing the stamp as rounded calendar
    // fields would lose part of it.
    odd.Dt() = CMyOleDateTime(41439.123456789);
    odd.IncMilliSeconds(1234);  // carried into the date
    given.push_back(odd);
    CMilliSecDateTime negative;
    negative.Dt() = CMyOleDateTime(-1.25);
    given.push_back(negative);
    // The status is set over an otherwise valid date. Both parts must survive, so a stamp marked
    // invalid or null may not be reduced to its status alone.
    for (const auto status : {COleDateTime::invalid, COleDateTime::null}) {
        CMilliSecDateTime t = CMilliSecDateTime(2013, 6, 14, 22, 47, 32, 40);
        t.Dt().SetStatus(status);
        given.push_back(t);
    }
    CWaveFormGraph filled, added;
    CWaveFormChannel c = Curve(filled, u"Flow");
    filled.AddChannel(c);
    CWaveFormChannel d = Curve(added, u"Flow");
    added.AddChannel(d);
    CArray<CMilliSecDateTime> times;
    CArray<bool> enabled;
    CArray<UINT> values;
    for (CMilliSecDateTime& t : given) {
        times.Add(t);
        enabled.Add(true);
        values.Add(1);
        CArray<UINT> one;
        one.Add(1);
        // The same stamps go in by two routes: one at a time here, and all at once through
        // FillData below. The checks then run on both graphs.
        added.AddBloc(t, one, true);
    }
    CArray<CArray<UINT>*> channels;
    channels.Add(&values);
    ASSERT_FALSE(filled.FillData(times, enabled, channels));
    for (const CWaveFormGraph* g : {&filled, &added}) {
        ASSERT_EQ(g->GetTotalValueCount(), static_cast<int>(given.size()));
        for (std::size_t i = 0; i < given.size(); ++i) {
            const CMilliSecDateTime back = g->GetMilliSecTimeAt(static_cast<int>(i));
            EXPECT_EQ(back.GetDt().GetStatus(), given[i].GetDt().GetStatus()) << i;
            const DATE a = back.GetDt().m_dt, b = given[i].GetDt().m_dt;
            // Comparing the bytes is stricter than comparing doubles with a tolerance: a stamp
            // that is off by a single last bit fails.
            EXPECT_EQ(std::memcmp(&a, &b, sizeof(DATE)), 0) << i;
            EXPECT_EQ(back.GetMilliSecond(), given[i].GetMilliSecond()) << i;
        }
    }
}

TEST(WaveFormModel, DisplayedCountKeepsOrMovesTheStart) {
    struct Case {
        UINT start, n;
        bool keepStart;
        UINT wantStart, wantCount;
    };
    // With 1000 stamps, a start of 950 and a count of 100 pass the end by 50. Either the start
    // moves back to 900 and the count stays, or the start is kept and the count falls to 50.
    const Case cases[] = {
        {950, 100, false, 900, 100},
        {950, 100, true, 950, 50},
        {100, 200, false, 100, 200},
        {0, 1500, false, 0, 1000},  // more than there are: everything, not a start before 0
    };
    CWaveFormGraph g;
    CWaveFormChannel a = Curve(g, u"Pressure");
    g.AddChannel(a);
    Fill(g, 1000);
    for (const Case& c : cases) {
        // The start goes first because the count is fitted to it. Setting it in each case also
        // removes what the previous case left in the shared graph.
        g.SetStartOfDisplayDC(c.start);
        g.SetDiplayedPointCountDC(c.n, c.keepStart);
        EXPECT_EQ(g.GetStartOfDisplayDC(), c.wantStart) << c.start << " " << c.n;
        EXPECT_EQ(g.GetDisplayedPointCountDC(), c.wantCount) << c.start << " " << c.n;
    }
    // A start past the end is held at the number of stamps, 1000, which is one beyond the last
    // index.
    g.SetStartOfDisplayDC(5000);
    EXPECT_EQ(g.GetStartOfDisplayDC(), 1000u);

    // A start left beyond a shorter record (the view outlives ClearData) is not kept: the count
    // would wrap below 0.
    g.SetStartOfDisplayDC(950);
    g.ClearData();
    Fill(g, 10);
    // Only 10 stamps are left under a start of 950, and 10 - 950 wraps in unsigned arithmetic. The
    // start is pulled to 10 and the count becomes 0.
    g.SetDiplayedPointCountDC(100, true);
    EXPECT_EQ(g.GetStartOfDisplayDC(), 10u);
    EXPECT_EQ(g.GetDisplayedPointCountDC(), 0u);
}

TEST(WaveFormModel, DisplayCoefMapsFirstAndLastOntoTheEdges) {
    // The second index is exclusive: samples 50 to 150 span 100 steps over 100 units of width, one
    // unit each. Vertically the values stay one unit inside the rectangle, so 0 lands on 219 and
    // 10 on 21.
    const DisplayCoef c(CRect(10, 20, 110, 220), 50, 151, 0, 10);
    EXPECT_DOUBLE_EQ(c.X(50), 10);
    EXPECT_DOUBLE_EQ(c.X(150), 110);
    EXPECT_DOUBLE_EQ(c.Y(0), 219);
    EXPECT_DOUBLE_EQ(c.Y(10), 21);
    EXPECT_EQ(WaveNearest(2.5), 3);
    // Halves round away from zero. Adding 0.5 and taking the floor would give -2 here.
    EXPECT_EQ(WaveNearest(-2.5), -3);
    EXPECT_EQ(WaveNearest(-2.4), -2);
}
