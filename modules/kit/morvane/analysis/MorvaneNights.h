#pragma once
// The nights of a Morvane module's analysis view: the data's sessions grouped into averaged
// nights, what a selection of them comes to, and the compliance graph's daily bars in night time.
//
// The module says, through its traits, which records it has and what its bars show:
//   using Data, Session, Average;                  the data object, its session, its averaged night
//   static double BarValue(const Average&);        the colour value of a night
//   static double MinValue(const Average&), MaxValue(const Average&);   its range
//   static double CarryValue(const Session&, from, to);  a session's value over real times
//   static constexpr DailyBarRules kBarRules;      how the bars weigh and end their days
//   static constexpr double kColourScale;          the palette's value is the bar's divided by it
//   static constexpr UINT kTextDays, kTextHoursPerDay;  the graph's axis captions

#include <memory>
#include <span>
#include <vector>

#include "common/base/CColor.h"
#include "common/graphs/CCalendarGraph.h"
#include "common/graphs/CCurve.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/data/DailyBars.h"
#include "modules/kit/data/NightGrouping.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"

namespace modkit::morvane {

template <class Traits>
class MorvaneNights {
public:
    using Data = typename Traits::Data;
    using Session = typename Traits::Session;
    using Average = typename Traits::Average;
    using Settings = std::remove_reference_t<decltype(std::declval<Session&>().GetSessionSettings())>;

    // One averaged night per night date of the data's sessions, oldest first, so that sessions out
    // of time order still give one night each; none without data.
    void Sort24HSessions(Data* data) {
        m_nights.clear();
        if (!data) return;
        const std::vector<Session*> sessions = SessionsOf(*data);
        m_nights = modkit::AverageNights<Session, Average>(std::span<Session* const>(sessions),
                                                           [](const Session& s) { return s.GetDateTime(); });
    }
    int Count() const { return static_cast<int>(m_nights.size()); }
    Average* Night(int index) const {
        if (index < 0 || index >= Count()) return nullptr;
        return m_nights[static_cast<std::size_t>(index)].get();
    }

    // The figures of the selected nights, with the criteria the settings file holds now.
    void UpdateSelectionParameters(const CArray<CMyOleDateTime>& selected) {
        const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
        std::vector<CMyOleDateTime> days;
        for (INT_PTR i = 0; i < selected.GetSize(); ++i) days.push_back(selected[i]);
        auto selection = modkit::SelectAveragedNights(m_nights, days, criteria);
        m_compliant = selection.nights.compliantCount;
        m_selectedCount = selection.nights.SelectedCount();
        m_notEmpty = selection.nights.NotEmpty();
        m_average = std::move(selection.average);
        m_effectivePressure = selection.effectivePressure;
        m_lastSettings = nullptr;
        if (m_notEmpty)
            if (Session* last =
                    m_nights[static_cast<std::size_t>(selection.nights.LastSelected())]->GetLastSessionPtr())
                m_lastSettings = &last->GetSessionSettings();
    }
    const Average& SelectionAverage() const { return m_average; }
    Settings* LastSettings() const { return m_lastSettings; }
    int CompliantNights() const { return m_compliant; }
    int SelectedNightCount() const { return m_selectedCount; }
    double EffectivePressure() const { return m_effectivePressure; }
    bool SelectionNotEmpty() const { return m_notEmpty; }

    // The daily bars of the nights.
    DailyBarSet Bars() const {
        std::vector<DailyBarNight> nights;
        for (const auto& night : m_nights) {
            DailyBarNight n;
            n.date = modkit::NightDateOf(*night);
            n.duration = night->GetGlobalDuration();
            n.value = Traits::BarValue(*night);
            n.minValue = Traits::MinValue(*night);
            n.maxValue = Traits::MaxValue(*night);
            if (const Session* last = night->GetLastSessionPtr()) {
                n.lastStart = last->GetDateTime();
                n.lastDuration = last->GetGlobalDuration();
            } else {
                n.lastStart = n.date;
            }
            nights.push_back(n);
        }
        return MorvaneDailyBars(
            nights,
            [this](std::size_t index, const CMyOleDateTime& from, const CMyOleDateTime& to) {
                const Session* last = m_nights[index]->GetLastSessionPtr();
                return last ? Traits::CarryValue(*last, from, to) : 0.0;
            },
            Traits::kBarRules);
    }

    // The graph's bars drawn again: a histogram curve a day coloured by its value in the palette's
    // units (the extra bar after the last day as well), the axes with the range of the bars.
    void DrawBars(CCalendarGraph& graph) const {
        const DailyBarSet set = Bars();
        const auto add = [&graph](const DailyBar& bar) {
            CColor colour;
            graph.GetColorFromValue(bar.value / Traits::kColourScale, colour);
            auto* curve = new CCurve;
            curve->SetChart(CC_HISTOGRAM, colour, 1.0);
            curve->AddItem(bar.day, bar.hours);
            graph.AddCurve(curve);
        };
        for (const DailyBar& bar : set.bars) add(bar);
        if (set.extra) add(*set.extra);
        graph.SetXAxisRange(LoadText(Traits::kTextDays), CMyOleDateTime(0.0), CMyOleDateTime(0.0),
                            static_cast<GRAPH_AXIS_STEP>(2));
        graph.SetYAxisRange(LoadText(Traits::kTextHoursPerDay), 0, set.top, 1.0, u"%.f");
    }

    static std::vector<Session*> SessionsOf(Data& data) {
        std::vector<Session*> sessions;
        for (int i = 0; i < data.GetSessionCount(); ++i)
            if (auto* s = dynamic_cast<Session*>(data.GetSession(i))) sessions.push_back(s);
        return sessions;
    }

private:
    std::vector<std::unique_ptr<Average>> m_nights;
    Average m_average;
    Settings* m_lastSettings = nullptr;
    int m_compliant = 0;
    int m_selectedCount = 0;
    double m_effectivePressure = 0;
    bool m_notEmpty = false;
};

}  // namespace modkit::morvane
