#pragma once
// One therapy session of the Tern-platform auto-CPAP device: the header the device writes at the
// end of the session (start, durations, counters, the settings in force), its minute records,
// and what is derived from them (indices per hour of use, time and leak per pressure level,
// hourly means, settings-change times, extremes, leak-limit overruns).

#include <array>
#include <cstddef>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/data/PressureLevels.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/tern/CTernBaseSession.h"

namespace gannet {

// Levels of 1 cmH2O from 4 to 20 cmH2O, with everything below in level 0 and above in 17.
inline constexpr modkit::PressureLevelScale kPressureLevels = modkit::kEighteenPressureLevels;
inline constexpr std::size_t kPressureLevelCount = 18;
inline constexpr std::size_t kHourCount = 24;
inline constexpr std::size_t kEventRowCount = 4;  // obstructive, central, snoring, runs

class CTernAutoSession : public CTernBaseSession {
public:
    static constexpr std::size_t kHeaderSize = 76;
    static constexpr std::size_t kExtendedHeaderSize = 20;
    static constexpr std::size_t kMinuteRecordSize = 6;

    CTernAutoSession();
    // Parses `size` bytes at `data`: the header, the extended header of record versions above 1,
    // then the minute records. A buffer too short for what the header announces gives a session
    // in state 3 and nothing is read past it. Origin 1 is a memory card, anything else the link.
    CTernAutoSession(const int& number, const BYTE* data, const int& size, const unsigned long& version, int origin);
    CTernAutoSession(const CTernAutoSession& other);
    ~CTernAutoSession() override = default;

    // Everything but the device's checksum byte.
    CTernAutoSession& operator=(const CTernAutoSession& other);
    bool operator==(const CTernAutoSession& other) const;
    bool operator!=(const CTernAutoSession& other) const { return !(*this == other); }
    bool operator<(const CTernAutoSession& other) const;
    bool operator>(const CTernAutoSession& other) const;

    TimeStampedElement* AllocCopy() const override { return new CTernAutoSession(*this); }

    // Mean pressure (tenths of cmH2O) over the part of [from, to] that the session covers; the
    // header's mean when the window holds the whole session; 0 when nothing of it is covered.
    double GetAveragePressure(CMyOleDateTime from, CMyOleDateTime to) const;
    // Events of `row` (0 obstructive, 1 central, 2 snoring, 3 runs) at pressure level `step`;
    // 0 outside the table.
    UINT GetIndexByPressLevel(const UINT& row, const UINT& step) const;
    const CArray<CMyOleDateTime>& GetArrayDatesChangeSettings() const { return m_v.DatesChangeSettings; }
    int GetDatesChangeSettingsCount() const { return static_cast<int>(m_v.DatesChangeSettings.GetSize()); }

    // The settings in force, built for the Cedar model and filled from the header.
    const CTernAutoSettings& GetSessionSettings() const { return m_SessionSettings; }
    CTernAutoSettings& GetSessionSettings() { return m_SessionSettings; }

    // One element per minute record.
    const std::vector<WORD>& GetPressureArray() const { return m_v.Pressure; }
    const std::vector<WORD>& GetLeakArray() const { return m_v.Leak; }
    const std::vector<WORD>& GetApneaArray() const { return m_v.Apnea; }      // low 4 bits obstructive, high central
    const std::vector<WORD>& GetRunArray() const { return m_v.Run; }          // bit 7: settings changed
    const std::vector<WORD>& GetSnoringArray() const { return m_v.Snoring; }  // bit 7: minute in ramp
    const std::vector<WORD>& GetStatusArray() const { return m_v.Status; }    // upper-airway status
    const std::vector<WORD>& GetLeakLimitArray() const { return m_v.LeakLimit; }

    // Percent of the minutes at each level, mean leak at each level.
    const std::array<double, kPressureLevelCount>& GetPressuresPercentageArray() const { return m_v.TimePerLevel; }
    const std::array<int, kPressureLevelCount>& GetAvLeakPressPerPressArray() const { return m_v.LeakPerLevel; }
    // Mean pressure (whole cmH2O) and mean leak of each hour; minutes past the 24th hour count
    // in the last.
    const std::array<int, kHourCount>& GetPressurePerHourArray() const { return m_v.PressurePerHour; }
    const std::array<int, kHourCount>& GetLeakPerHourArray() const { return m_v.LeakPerHour; }

    unsigned long GetRecordVersion() const { return m_v.RecordVersion; }
    const std::array<BYTE, 5>& GetRawDate() const { return m_v.RawDate; }  // day, month, year, hour, minute
    BYTE GetDurationHour() const { return m_v.DurationHour; }
    BYTE GetDurationMin() const { return m_v.DurationMin; }
    BYTE GetDureeUtileHeure() const { return m_v.DureeUtileHeure; }
    BYTE GetDureeUtileMinute() const { return m_v.DureeUtileMinute; }
    BYTE GetPressionmoyenneSeance() const { return m_v.PressionmoyenneSeance; }
    BYTE GetFuitemoyenneSeance() const { return m_v.FuitemoyenneSeance; }
    UINT GetNombrePauseSncObs() const { return m_v.NombrePauseSncObs; }
    UINT GetNombrePauseSncCent() const { return m_v.NombrePauseSncCent; }
    UINT GetNombreHypopneeSncObs() const { return m_v.NombreHypopneeSncObs; }
    UINT GetNombreHypopneeSncCent() const { return m_v.NombreHypopneeSncCent; }
    UINT GetNombreRonflementSnc() const { return m_v.NombreRonflementSnc; }
    UINT GetNombreRunSnc() const { return m_v.NombreRunSnc; }
    BYTE GetCompteurChangeReglage() const { return m_v.CompteurChangeReglage; }
    DWORD GetPreviousSessionPointer() const { return m_v.PreviousSessionPointer; }
    UINT GetTempsEnInfo01() const { return m_v.TempsEnInfo01; }
    UINT GetTimeInRampe() const { return m_v.TimeInRampe; }
    UINT Get1mnBlocNumber() const { return m_v.MinuteBlocNumber; }
    UINT GetSecondInApneaCounter() const { return m_v.SecondInApneaCounter; }
    UINT GetSecondInHypopneaCounter() const { return m_v.SecondInHypopneaCounter; }
    BYTE GetPressionCPAP() const { return m_v.PressionCPAP; }
    BYTE GetPressionCPAPPatient() const { return m_v.PressionCPAPPatient; }
    BYTE GetConfortPressure() const { return m_v.ConfortPressure; }
    // The header's ramp time byte; the time spent in ramp is CTernBaseSession::GetRampDuration.
    BYTE GetRampDuration() const { return m_v.RampDuration; }
    BYTE GetMaxRampTime() const { return m_v.MaxRampTime; }
    BYTE GetEnableDisableFlag() const { return m_v.EnableDisableFlag; }
    BYTE GetPressionMaxi() const { return m_v.PressionMaxi; }
    BYTE GetPressionMini() const { return m_v.PressionMini; }
    BYTE GetFonctionOsprey() const { return m_v.FonctionOsprey; }
    BYTE GetMemoireOsprey() const { return m_v.MemoireOsprey; }
    BYTE GetPressionMaxCmdPause() const { return m_v.PressionMaxCmdPause; }
    BYTE GetCalibrationByte() const { return m_v.CalibrationByte; }
    BYTE GetSessionChecksum() const { return m_v.SessionChecksum; }
    UINT GetNombreCycleNonValide() const { return m_v.NombreCycleNonValide; }
    UINT GetNombreCycleNormal() const { return m_v.NombreCycleNormal; }
    UINT GetNombreCycleIntermediaire() const { return m_v.NombreCycleIntermediaire; }
    UINT GetNombreCycleFlowLimite() const { return m_v.NombreCycleFlowLimite; }
    DWORD GetSommeAllPressure() const { return m_v.SommeAllPressure; }
    UINT GetComptEchToutePressSansInfo1() const { return m_v.ComptEchToutePressSansInfo1; }
    UINT GetLeakSampleCounterSnc() const { return m_v.LeakSampleCounterSnc; }
    DWORD GetLeakSampleSumSnc() const { return m_v.LeakSampleSumSnc; }
    UINT GetPCSessionChecksum() const { return m_v.PCSessionChecksum; }
    UINT GetLeakOverflowCount() const { return m_v.LeakOverflowCount; }
    int GetMinSessionPressure() const { return m_v.MinSessionPressure; }
    int GetMaxSessionPressure() const { return m_v.MaxSessionPressure; }
    int GetMinSessionLeak() const { return m_v.MinSessionLeak; }
    int GetMaxSessionLeak() const { return m_v.MaxSessionLeak; }
    UINT GetAH_OBSNumber() const { return m_v.AH_OBSNumber; }
    UINT GetAH_CNTNumber() const { return m_v.AH_CNTNumber; }
    UINT GetAHNumber() const { return m_v.AHNumber; }
    UINT GetAH_OBSNumber_HR() const { return m_v.AH_OBSNumber_HR; }
    UINT GetAH_CNTNumber_HR() const { return m_v.AH_CNTNumber_HR; }
    UINT GetAHNumber_HR() const { return m_v.AHNumber_HR; }
    UINT GetRun_HR() const { return m_v.Run_HR; }
    UINT GetRFL_HR() const { return m_v.RFL_HR; }
    double GetApneasOBSIndex() const { return m_v.ApneasOBSIndex; }
    double GetApneasCAIndex() const { return m_v.ApneasCAIndex; }
    double GetHypopneasOBSIndex() const { return m_v.HypopneasOBSIndex; }
    double GetHypopneasCAIndex() const { return m_v.HypopneasCAIndex; }
    double GetSnoringsIndex() const { return m_v.SnoringsIndex; }
    double GetRunsIndex() const { return m_v.RunsIndex; }
    double GetIAH_OBS() const { return m_v.IAH_OBS; }
    double GetIAH_CNT() const { return m_v.IAH_CNT; }
    double GetIAH() const { return m_v.IAH; }
    double GetIAH_OBS_HR() const { return m_v.IAH_OBS_HR; }
    double GetIAH_CNT_HR() const { return m_v.IAH_CNT_HR; }
    double GetIAH_HR() const { return m_v.IAH_HR; }
    double GetSnoringsIndex_HR() const { return m_v.SnoringsIndex_HR; }
    double GetRunsIndex_HR() const { return m_v.RunsIndex_HR; }

protected:
    // Level minutes to percentages, level leak sums and hourly sums to means.
    void ProcessPercentage();

private:
    void CopyFrom(const CTernAutoSession& other);
    // False when the header does not fit.
    bool ParseHeader(const BYTE* q, std::size_t size);
    // False when the extended header does not fit.
    bool ParseExtendedHeader(const BYTE* q, std::size_t size);
    void ParseMinuteRecords(const BYTE* records, std::size_t count);
    double UsageHours() const;

    // Everything the header and the minute records give; a fresh one is the cleared session
    // (extremes at 255 and 0 so that the first minute sets them).
    struct Values {
        unsigned long RecordVersion = 0;
        std::array<BYTE, 5> RawDate{};
        BYTE DurationHour = 0;
        BYTE DurationMin = 0;
        BYTE DureeUtileHeure = 0;
        BYTE DureeUtileMinute = 0;
        BYTE PressionmoyenneSeance = 0;
        BYTE FuitemoyenneSeance = 0;
        UINT NombrePauseSncObs = 0;
        UINT NombrePauseSncCent = 0;
        UINT NombreHypopneeSncObs = 0;
        UINT NombreHypopneeSncCent = 0;
        UINT NombreRonflementSnc = 0;
        UINT NombreRunSnc = 0;
        BYTE CompteurChangeReglage = 0;
        DWORD PreviousSessionPointer = 0;
        UINT TempsEnInfo01 = 0;
        UINT TimeInRampe = 0;
        UINT MinuteBlocNumber = 0;
        UINT SecondInApneaCounter = 0;
        UINT SecondInHypopneaCounter = 0;
        BYTE PressionCPAP = 0;
        BYTE PressionCPAPPatient = 0;
        BYTE ConfortPressure = 0;
        BYTE RampDuration = 0;
        BYTE MaxRampTime = 0;
        BYTE EnableDisableFlag = 0;
        BYTE PressionMaxi = 0;
        BYTE PressionMini = 0;
        BYTE FonctionOsprey = 0;
        BYTE MemoireOsprey = 0;
        BYTE PressionMaxCmdPause = 0;
        BYTE CalibrationByte = 0;
        BYTE SessionChecksum = 0;
        UINT NombreCycleNonValide = 0;
        UINT NombreCycleNormal = 0;
        UINT NombreCycleIntermediaire = 0;
        UINT NombreCycleFlowLimite = 0;
        DWORD SommeAllPressure = 0;
        UINT ComptEchToutePressSansInfo1 = 0;
        UINT LeakSampleCounterSnc = 0;
        DWORD LeakSampleSumSnc = 0;
        UINT PCSessionChecksum = 0;
        UINT LeakOverflowCount = 0;
        std::array<std::array<UINT, kPressureLevelCount>, kEventRowCount> EventsPerLevel{};
        CArray<CMyOleDateTime> DatesChangeSettings;
        UINT AH_OBSNumber = 0;
        UINT AH_CNTNumber = 0;
        UINT AHNumber = 0;
        UINT AH_OBSNumber_HR = 0;
        UINT AH_CNTNumber_HR = 0;
        UINT AHNumber_HR = 0;
        UINT Run_HR = 0;
        UINT RFL_HR = 0;
        double SnoringsIndex_HR = 0;
        double RunsIndex_HR = 0;
        double IAH_OBS_HR = 0;
        double IAH_CNT_HR = 0;
        double IAH_HR = 0;
        double ApneasOBSIndex = 0;
        double ApneasCAIndex = 0;
        double HypopneasOBSIndex = 0;
        double HypopneasCAIndex = 0;
        double SnoringsIndex = 0;
        double RunsIndex = 0;
        double IAH_OBS = 0;
        double IAH_CNT = 0;
        double IAH = 0;
        std::vector<WORD> Pressure;
        std::vector<WORD> Leak;
        std::vector<WORD> Apnea;
        std::vector<WORD> Run;
        std::vector<WORD> Snoring;
        std::vector<WORD> Status;
        std::vector<WORD> LeakLimit;
        std::array<double, kPressureLevelCount> TimePerLevel{};
        std::array<int, kPressureLevelCount> LeakPerLevel{};
        std::array<int, kHourCount> PressurePerHour{};
        std::array<int, kHourCount> LeakPerHour{};
        int MinSessionPressure = 255;
        int MaxSessionPressure = 0;
        int MinSessionLeak = 255;
        int MaxSessionLeak = 0;
    };

    Values m_v;
    CTernAutoSettings m_SessionSettings{SOMNIVALE_CEDAR};
};

}  // namespace gannet
