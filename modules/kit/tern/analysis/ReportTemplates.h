#pragma once
// The report templates of an analysis view, kept in the main settings file: a list section
// "<prefix>ListModel" with the current template and the names numbered "param0", "param1", ...,
// and a section "<prefix><name>" per template with one "%d%s" value per item key (the printed
// flag followed directly by the period) and the keys in print order under "Order".

#include <vector>

#include "common/reports/PrintItem.h"
#include "modules/kit/analysis/ReportTable.h"
#include "platform/core/CString.h"

namespace platform {
class ProfileDocument;
}

namespace modkit::tern {

class ReportTemplates {
public:
    // `keys` in their canonical order; `defaultNameId` names the default template.
    ReportTemplates(CString prefix, std::vector<modkit::PrintItemKey> keys, UINT defaultNameId);

    // The templates and the current one; the default template is written first when there is
    // no current one.
    void Read(ReportModelMap& models, CString& current) const;
    // Writes the templates back: the list anew, the sections of templates gone deleted. A name
    // that could not stand as a section of the file is not written.
    void Write(const ReportModelMap& models, const CString& current) const;
    // The default template written in place of the whole list; its name in `name`.
    void InitDefaultModel(CString& name) const;
    // The templates the contents of a settings file list, without the current one.
    void ReadModels(const platform::ProfileDocument& file, ReportModelMap& models) const;
    // The edits Write makes, on contents in memory.
    void WriteTo(platform::ProfileDocument& file, const ReportModelMap& models, const CString& current) const;

    // Values of the printed flag alone ("1" or "0"), read without a period.
    void SetFlagsOnly(bool on) { m_flagsOnly = on; }
    // The default template's print order where it differs from the keys' canonical order.
    void SetDefaultOrder(std::vector<PRINT_ITEM_TYPE> order) { m_defaultOrder = std::move(order); }

    // Names holding "]", "=", ";" or a line break, and empty ones, would break the file.
    static bool IsStorableName(const CString& name);
    const CString& ListSection() const { return m_listSection; }
    CString TemplateSection(const CString& name) const { return m_prefix + name; }

private:
    CString m_prefix;
    CString m_listSection;
    std::vector<modkit::PrintItemKey> m_keys;
    UINT m_defaultNameId;
    bool m_flagsOnly = false;
    std::vector<PRINT_ITEM_TYPE> m_defaultOrder;
};

}  // namespace modkit::tern
