#pragma once
// The ten event-detection bars of a bilevel device's advanced settings (pauses, snoring, hypopneas,
// flow limitation), as rows of a scroll-setting table over any settings record that has the
// accessors: the bilevel modules' records name them alike. The normal limit is shown on a
// square-root scale; every other bar shows the setting itself.

#include <array>

#include "modules/kit/screens/ScrollSettingTable.h"

namespace modkit::detection {

struct Bar {
    int labelId;
    int barId;
    int minimum;
    int maximum;
    UINT textId;  // 0: none; else the label's text before the format
    const char16_t* format;
};

inline constexpr std::size_t kBarCount = 10;
inline constexpr std::size_t kNormalLimit = 6;
extern const std::array<Bar, kBarCount> kBars;

// position = sqrt(limit) x 10 and limit = position^2 / 100, each to the nearest integer.
int NormalLimitToPosition(int normalLimit);
int PositionToNormalLimit(int position);
// The label of bar `index` at `position`.
CString Label(std::size_t index, int position);

// Adds the ten rows, in the table's order, over the edited and the default records; both outlive
// the table.
template <class Settings>
void AddBars(ScrollSettingTable& table, Settings& edited, const Settings& defaults) {
    using Get = int (*)(const Settings&);
    using Set = void (*)(Settings&, int);
    struct Field {
        Get get;
        Set set;
    };
#define HERON_DETECTION_FIELD(name)                                                                                   \
    Field {                                                                                                           \
        [](const Settings& s) { return static_cast<int>(s.Get##name()); }, [](Settings& s, int v) { s.Set##name(v); } \
    }
    static const std::array<Field, kBarCount> fields = {
        HERON_DETECTION_FIELD(TpsPause),
        HERON_DETECTION_FIELD(PourcentDimAmpPause),
        HERON_DETECTION_FIELD(SeuilDetPauseCentrale),
        HERON_DETECTION_FIELD(TempsMiniRonflHaut),
        HERON_DETECTION_FIELD(PourcentDimAmpHypop),
        HERON_DETECTION_FIELD(TpsMiniHypop),
        HERON_DETECTION_FIELD(NormalLimit),
        HERON_DETECTION_FIELD(FlowLimit),
        HERON_DETECTION_FIELD(ExpertLimit),
        HERON_DETECTION_FIELD(SurfaceLimit),
    };
#undef HERON_DETECTION_FIELD
    for (std::size_t i = 0; i < kBarCount; ++i) {
        const Bar& bar = kBars[i];
        const Field field = fields[i];
        ScrollSettingRow row;
        row.labelId = bar.labelId;
        row.barId = bar.barId;
        row.minimum = bar.minimum;
        row.maximum = bar.maximum;
        row.page = 1;
        if (i == kNormalLimit) {
            row.position = [&edited, field] { return NormalLimitToPosition(field.get(edited)); };
            row.defaultPosition = [&defaults, field] { return NormalLimitToPosition(field.get(defaults)); };
            row.store = [&edited, field](int v) { field.set(edited, PositionToNormalLimit(v)); };
        } else {
            row.position = [&edited, field] { return field.get(edited); };
            row.defaultPosition = [&defaults, field] { return field.get(defaults); };
            row.store = [&edited, field](int v) { field.set(edited, v); };
        }
        row.label = [i](int position) { return Label(i, position); };
        table.Add(std::move(row));
    }
}

}  // namespace modkit::detection
