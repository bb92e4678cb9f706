/*
 * Holds a set of integer settings that a record class takes in by inheritance. Outside code goes
 * through the accessors, while the derived record reaches the fields directly, along with the
 * protected helpers that reset or compare the whole set. The defaults stand at the field
 * declarations alone, and the reset takes them from a freshly built object.
 */
#pragma once
// The automatic-pressure algorithm's forty tuning fields, which the Tern and the Morvane auto-CPAP
// records carry under the same names, defaults and accessors. Each record keeps its own archive
// order and its own copy and equality rules around them.

namespace modkit {

// Meant as a base class: the fields, the reset and the comparison are protected. There is no
// virtual destructor, so a record must not be deleted through a pointer to this class.
class AutoPressureFields {
public:
    // The setters store what they are given, without a range check or a comparison with related
    // fields. A caller that takes values from a user or a device must check them first.
    int GetIncrePause() const { return m_IncrePause; }
    void SetIncrePause(int value) { m_IncrePause = value; }
    int GetIncreRonfl() const { return m_IncreRonfl; }
    void SetIncreRonfl(int value) { m_IncreRonfl = value; }
    int GetTpsPause() const { return m_TpsPause; }
    void SetTpsPause(int value) { m_TpsPause = value; }
    int GetDecremConsigne() const { return m_DecremConsigne; }
    void SetDecremConsigne(int value) { m_DecremConsigne = value; }
    int GetTpsAttenteRonfl() const { return m_TpsAttenteRonfl; }
    void SetTpsAttenteRonfl(int value) { m_TpsAttenteRonfl = value; }
    int GetDeltaTpsDim() const { return m_DeltaTpsDim; }
    void SetDeltaTpsDim(int value) { m_DeltaTpsDim = value; }
    int GetDeltaTpsAug() const { return m_DeltaTpsAug; }
    void SetDeltaTpsAug(int value) { m_DeltaTpsAug = value; }
    // This value and the next are set independently: nothing here keeps the first below the
    // second.
    int GetButeeInfPeriodeRonfl() const { return m_ButeeInfPeriodeRonfl; }
    void SetButeeInfPeriodeRonfl(int value) { m_ButeeInfPeriodeRonfl = value; }
    int GetButeeSupPeriodeRonfl() const { return m_ButeeSupPeriodeRonfl; }
    void SetButeeSupPeriodeRonfl(int value) { m_ButeeSupPeriodeRonfl = value; }
    // Spelled "Ronf", whereas GetTempsMaxRonflHaut has "Ronfl"; the two are separate fields.
    int GetTempsMiniRonfHaut() const { return m_TempsMiniRonfHaut; }
    void SetTempsMiniRonfHaut(int value) { m_TempsMiniRonfHaut = value; }
    int GetIncremHypop() const { return m_IncremHypop; }
    void SetIncremHypop(int value) { m_IncremHypop = value; }
    int GetPourCentDimAmpl() const { return m_PourCentDimAmpl; }
    void SetPourCentDimAmpl(int value) { m_PourCentDimAmpl = value; }
    int GetTpsMiniHypop() const { return m_TpsMiniHypop; }
    void SetTpsMiniHypop(int value) { m_TpsMiniHypop = value; }
    // This getter and the next two return a reference to the field, not a copy. A caller that
    // keeps the reference sees later changes, and must not use it after the record is gone; copy
    // it into an int to hold a value.
    const int& GetDureePressionHaute() const { return m_DureePressionHaute; }
    void SetDureePressionHaute(int value) { m_DureePressionHaute = value; }
    const int& GetTempsMaxRonflHaut() const { return m_TempsMaxRonflHaut; }
    void SetTempsMaxRonflHaut(int value) { m_TempsMaxRonflHaut = value; }
    const int& GetPressionHauteMaxi() const { return m_PressionHauteMaxi; }
    void SetPressionHauteMaxi(int value) { m_PressionHauteMaxi = value; }
    int GetNormalLimit() const { return m_NormalLimit; }
    void SetNormalLimit(int value) { m_NormalLimit = value; }
    int GetFlowLimit() const { return m_FlowLimit; }
    void SetFlowLimit(int value) { m_FlowLimit = value; }
    int GetExpertLimit() const { return m_ExpertLimit; }
    void SetExpertLimit(int value) { m_ExpertLimit = value; }
    int GetSurfaceLimit() const { return m_SurfaceLimit; }
    void SetSurfaceLimit(int value) { m_SurfaceLimit = value; }
    int GetPondFl() const { return m_PondFl; }
    void SetPondFl(int value) { m_PondFl = value; }
    int GetPondInt() const { return m_PondInt; }
    void SetPondInt(int value) { m_PondInt = value; }
    int GetPondNml() const { return m_PondNml; }
    void SetPondNml(int value) { m_PondNml = value; }
    int GetIncremFl() const { return m_IncremFl; }
    void SetIncremFl(int value) { m_IncremFl = value; }
    int GetDecremFl() const { return m_DecremFl; }
    void SetDecremFl(int value) { m_DecremFl = value; }
    int GetCoefficient_A_fuite() const { return m_Coefficient_A_fuite; }
    void SetCoefficient_A_fuite(int value) { m_Coefficient_A_fuite = value; }
    int GetCoefficient_B_fuite() const { return m_Coefficient_B_fuite; }
    void SetCoefficient_B_fuite(int value) { m_Coefficient_B_fuite = value; }
    int GetRunRefractoryPeriode() const { return m_RunRefractoryPeriode; }
    void SetRunRefractoryPeriode(int value) { m_RunRefractoryPeriode = value; }
    int GetCmdSurXiemeRun() const { return m_CmdSurXiemeRun; }
    void SetCmdSurXiemeRun(int value) { m_CmdSurXiemeRun = value; }
    int GetCmdSurNiemeCycleEnRun() const { return m_CmdSurNiemeCycleEnRun; }
    void SetCmdSurNiemeCycleEnRun(int value) { m_CmdSurNiemeCycleEnRun = value; }
    int GetNbreCycleMaxRunBas() const { return m_NbreCycleMaxRunBas; }
    void SetNbreCycleMaxRunBas(int value) { m_NbreCycleMaxRunBas = value; }
    int GetDeltaTmpEvent() const { return m_DeltaTmpEvent; }
    void SetDeltaTmpEvent(int value) { m_DeltaTmpEvent = value; }
    int GetMaskPressureLimit() const { return m_MaskPressureLimit; }
    void SetMaskPressureLimit(int value) { m_MaskPressureLimit = value; }
    int GetSensibiliteInspi() const { return m_SensibiliteInspi; }
    void SetSensibiliteInspi(int value) { m_SensibiliteInspi = value; }
    int GetSensibiliteExpi() const { return m_SensibiliteExpi; }
    void SetSensibiliteExpi(int value) { m_SensibiliteExpi = value; }
    int GetSeuilDetPauseCentrale() const { return m_SeuilDetPauseCentrale; }
    void SetSeuilDetPauseCentrale(int value) { m_SeuilDetPauseCentrale = value; }
    int GetPresMaxCmdPause() const { return m_PresMaxCmdPause; }
    void SetPresMaxCmdPause(int value) { m_PresMaxCmdPause = value; }
    // Not to be confused with GetIncreRonfl: a separate field with its own default, 0 against 10.
    int GetIncremRonflHyp() const { return m_IncremRonflHyp; }
    void SetIncremRonflHyp(int value) { m_IncremRonflHyp = value; }
    // Separate from GetDecremConsigne, whose default is 10 while this one starts at 0.
    int GetDecremConsSlow() const { return m_DecremConsSlow; }
    void SetDecremConsSlow(int value) { m_DecremConsSlow = value; }
    int GetMaxCmdOnSnoring() const { return m_MaxCmdOnSnoring; }
    void SetMaxCmdOnSnoring(int value) { m_MaxCmdOnSnoring = value; }

protected:
    // Every field back to its default.
    void InitAutoPressureFields() { *this = AutoPressureFields(); }
    // Compares this base part alone, even when a whole record is passed, so a record's own
    // equality must add its own fields.
    bool SameAutoPressureFields(const AutoPressureFields& other) const { return *this == other; }
    // Defaulted, so it covers every field declared below, and a new field joins the comparison
    // without a change here. Being protected, it does not give outside code a comparison of
    // records.
    bool operator==(const AutoPressureFields& other) const = default;

    // These initialisers are the only source of the defaults, for new objects and for
    // InitAutoPressureFields alike. A new field needs one, or it would start with an indeterminate
    // value. It also needs its accessors, and a place in the archive order of each record that is
    // to store it; the reset and the comparison pick it up by themselves.
    int m_IncrePause = 20;
    int m_IncreRonfl = 10;
    int m_TpsPause = 10;
    int m_DecremConsigne = 10;
    int m_TpsAttenteRonfl = 20;
    int m_DeltaTpsDim = 10;
    int m_DeltaTpsAug = 15;
    // The default span is 10 to 120; a change to one end should be checked against the other.
    int m_ButeeInfPeriodeRonfl = 10;
    int m_ButeeSupPeriodeRonfl = 120;
    int m_TempsMiniRonfHaut = 7;
    int m_IncremHypop = 10;
    int m_PourCentDimAmpl = 50;
    int m_TpsMiniHypop = 100;
    // From here to m_DecremFl every default is 0, so after a reset a zero cannot be told from a
    // value that was set to 0.
    int m_DureePressionHaute = 0;
    int m_TempsMaxRonflHaut = 0;
    int m_PressionHauteMaxi = 0;
    int m_NormalLimit = 0;
    int m_FlowLimit = 0;
    int m_ExpertLimit = 0;
    int m_SurfaceLimit = 0;
    int m_PondFl = 0;
    int m_PondInt = 0;
    int m_PondNml = 0;
    int m_IncremFl = 0;
    int m_DecremFl = 0;
    // These two start at 25 and 50, amid fields that start at 0, so clearing the object to zeros
    // is no substitute for the reset.
    int m_Coefficient_A_fuite = 25;
    int m_Coefficient_B_fuite = 50;
    int m_RunRefractoryPeriode = 0;
    int m_CmdSurXiemeRun = 0;
    int m_CmdSurNiemeCycleEnRun = 0;
    int m_NbreCycleMaxRunBas = 0;
    int m_DeltaTmpEvent = 0;
    int m_MaskPressureLimit = 0;
    int m_SensibiliteInspi = 0;
    int m_SensibiliteExpi = 0;
    int m_SeuilDetPauseCentrale = 0;
    // The last default that is not 0: a reset gives 100 here and 0 in the three fields after it.
    int m_PresMaxCmdPause = 100;
    int m_IncremRonflHyp = 0;
    int m_DecremConsSlow = 0;
    int m_MaxCmdOnSnoring = 0;
};

}  // namespace modkit
