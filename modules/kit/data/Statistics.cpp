#include "modules/kit/data/Statistics.h"

namespace modkit {

double PerHourOfUse(double count, double usageDays) {
    return usageDays > 0 ? count / (usageDays * 24.0) : 0.0;
}

double Percentage(double part, double whole) {
    return whole != 0 ? part / whole * 100.0 : 0.0;
}

unsigned WholeMean(unsigned total, unsigned count) {
    return count != 0 ? total / count : 0;
}

double PressureForShare(std::span<const double> shares, double percentage, double first, double step) {
    double cumulative = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        cumulative += shares[i];
        if (cumulative >= percentage) return first + step * static_cast<double>(i);
    }
    return 0.0;
}

double PressureForShare(std::span<const double> shares, double percentage, double first, double step, double highest) {
    const double level = PressureForShare(shares, percentage, first, step);
    return highest > 0 && level > highest ? highest : level;
}

}  // namespace modkit
