#pragma once
// The groups and rows of a report window as the tests read them: the Morvane report tests' own.

#include "tests/modules/kit/analysis/ReportRows.h"

namespace osprey::test {

using analysis_test::GroupRows;
using analysis_test::Rows;
using analysis_test::RowText;
using analysis_test::Titles;

}  // namespace osprey::test
