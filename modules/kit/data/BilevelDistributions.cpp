/*
 * Builds duration-weighted rate and leak histograms together with the lowest and highest backup
 * rate. The constructor zeroes the bins, StartBackup takes the first element's extremes,
 * AddSession or AddAverage then adds the elements, and Normalise comes once at the end. Until
 * Normalise has run the bins hold weighted sums, not percentages.
 */
#include "modules/kit/data/BilevelDistributions.h"

#include <algorithm>

namespace modkit {

namespace {

void Zeroes(CArray<double>& a, std::size_t n) {
    a.RemoveAll();
    a.SetSize(static_cast<INT_PTR>(n));
    for (INT_PTR i = 0; i < a.GetSize(); ++i) a[i] = 0;
}

// The span looks into the array's own storage, so resizing the array invalidates it.
std::span<double> Bins(CArray<double>& a) {
    return {a.GetData(), static_cast<std::size_t>(a.GetSize())};
}

std::span<const double> Bins(const CArray<double>& a) {
    return {a.GetData(), static_cast<std::size_t>(a.GetSize())};
}

}  // namespace

void BilevelDistributions::Init() {
    Zeroes(rates, kRespRateBinCount);
    Zeroes(leaksLS, kAvLeakBinCountLS);
    Zeroes(leaksLMIN, kAvLeakBinCountLMIN);
    backupMin = 0;
    backupMax = 25.0;
}

void BilevelDistributions::StartBackup(double lowest, double highest) {
    backupMin = lowest;
    backupMax = highest;
}

void BilevelDistributions::AddSession(double days, std::span<const double> rateBins, std::span<const double> leakBinsLS,
                                      std::span<const double> leakBinsLMIN, double backup) {
    AddWeighted(Bins(rates), rateBins, days);
    AddWeighted(Bins(leaksLS), leakBinsLS, days);
    AddWeighted(Bins(leaksLMIN), leakBinsLMIN, days);
    // Without StartBackup these compare against Init's 0 and 25: a backup of 12 would leave both
    // unchanged.
    backupMax = std::max(backupMax, backup);
    backupMin = std::min(backupMin, backup);
}

// The other average must already be normalised, since its bins are weighted by its days again.
void BilevelDistributions::AddAverage(double days, const BilevelDistributions& a) {
    AddWeighted(Bins(rates), Bins(a.rates), days);
    AddWeighted(Bins(leaksLS), Bins(a.leaksLS), days);
    AddWeighted(Bins(leaksLMIN), Bins(a.leaksLMIN), days);
    backupMin = std::min(backupMin, a.backupMin);
    backupMax = std::max(backupMax, a.backupMax);
}

void BilevelDistributions::Normalise(double totalDays) {
    NormaliseSums(Bins(rates), totalDays);
    NormaliseSums(Bins(leaksLS), totalDays);
    NormaliseSums(Bins(leaksLMIN), totalDays);
}

// The two arrays must be different objects, as `out` is emptied before `bins` is read.
int BilevelDistributions::CopyOut(const CArray<double>& bins, CArray<double>& out) {
    out.RemoveAll();
    out.Append(bins);
    return static_cast<int>(out.GetSize());
}

}  // namespace modkit
