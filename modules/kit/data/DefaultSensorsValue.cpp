/*
 * Answers the limits and defaults of the sensors from the module's table, as three numbers or as
 * the default in text. Pressure gains are looked up by the sensor type set beforehand, while
 * offsets and flow values are the same for every type. The object keeps only the table's address,
 * so the table must outlive it.
 */
#include "modules/kit/data/DefaultSensorsValue.h"

namespace modkit {

namespace {

void Fill(const SensorRange& range, int& min, int& max, int& def) {
    min = range.min;
    max = range.max;
    def = range.def;
}

void FillText(const SensorRange& range, CString& text) {
    text.Format(u"%d", range.def);
}

}  // namespace

const PressureSensorGain* DefaultSensorsValue::FindPressureType() const {
    for (const PressureSensorGain& entry : m_table->pressureGains)
        if (entry.type == m_PressureSensorType) return &entry;
    // The callers take null as "leave the outputs alone", so they must hold usable values before
    // the call.
    return nullptr;
}

void DefaultSensorsValue::GetPressureSensorGain(int& min, int& max, int& def) const {
    if (const PressureSensorGain* entry = FindPressureType()) Fill(entry->gain, min, max, def);
}

void DefaultSensorsValue::GetPressureSensorGain_default(CString& text) const {
    if (const PressureSensorGain* entry = FindPressureType()) FillText(entry->gain, text);
}

void DefaultSensorsValue::GetPressureSensorOffset(int& min, int& max, int& def) const {
    Fill(m_table->pressureOffset, min, max, def);
}

void DefaultSensorsValue::GetPressureSensorOffset_default(CString& text) const {
    // The lookup only decides whether the text is written; the offset itself does not depend on
    // the type.
    if (FindPressureType()) FillText(m_table->pressureOffset, text);
}

void DefaultSensorsValue::GetFlowSensorGain_default(int& min, int& max, int& def) const {
    Fill(m_table->flowGain, min, max, def);
}

void DefaultSensorsValue::GetFlowSensorGain_default(CString& text) const {
    FillText(m_table->flowGain, text);
}

void DefaultSensorsValue::GetFlowSensorOffset(int& min, int& max, int& def) const {
    Fill(m_table->flowOffset, min, max, def);
}

void DefaultSensorsValue::GetFlowSensorOffset_default(CString& text) const {
    FillText(m_table->flowOffset, text);
}

}  // namespace modkit
