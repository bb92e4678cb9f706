// Sessions grouped by the night they belong to.

#include <gtest/gtest.h>

#include <vector>

#include "modules/kit/data/NightGrouping.h"

namespace {

struct Item {
    CMyOleDateTime start;
};

TEST(NightGroupingTest, StartsBeforeNoonBelongToTheNightBeforeAndNightsComeInDateOrder) {
    Item items[] = {
        {CMyOleDateTime(2021, 3, 5, 22, 0, 0)},   // night of the 5th
        {CMyOleDateTime(2021, 3, 6, 3, 30, 0)},   // still the night of the 5th
        {CMyOleDateTime(2021, 3, 3, 12, 0, 0)},   // noon opens the night of the 3rd
        {CMyOleDateTime(2021, 3, 3, 11, 59, 0)},  // the night of the 2nd
        {CMyOleDateTime(2021, 2, 31, 22, 0, 0)},  // not a date: no night
        {CMyOleDateTime(2021, 3, 1, 0, 0, 0)},    // midnight: the night of 28 February
    };
    std::vector<Item*> pointers;
    for (Item& i : items) pointers.push_back(&i);
    const auto nights = modkit::GroupByNight(std::span<Item* const>(pointers), [](const Item& i) { return i.start; });

    const struct {
        CMyOleDateTime date;
        std::vector<Item*> items;
    } expected[] = {
        {CMyOleDateTime(2021, 2, 28, 0, 0, 0), {&items[5]}},
        {CMyOleDateTime(2021, 3, 2, 0, 0, 0), {&items[3]}},
        {CMyOleDateTime(2021, 3, 3, 0, 0, 0), {&items[2]}},
        {CMyOleDateTime(2021, 3, 5, 0, 0, 0), {&items[0], &items[1]}},
    };
    ASSERT_EQ(nights.size(), std::size(expected));
    for (std::size_t n = 0; n < nights.size(); ++n) {
        EXPECT_EQ(nights[n].date, expected[n].date) << n;
        EXPECT_EQ(nights[n].items, expected[n].items) << n;
    }
    EXPECT_TRUE(modkit::GroupByNight(std::span<Item* const>(), [](const Item& i) { return i.start; }).empty());
}

}  // namespace
