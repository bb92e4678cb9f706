/*
 * Keeps an analysis view's report templates in the settings file and brings them back as an
 * ordered list of print items per name. Read fetches the current name, has InitDefaultModel write
 * a default template when there is none, then parses the file through ReadModels; Write goes the
 * other way through WriteTo, inside one file edit. Both directions rest on the same key table,
 * which ties an item type to its key in the file. SetFlagsOnly changes how values are read and
 * written, so it must be called before either.
 */
#include "modules/kit/tern/analysis/ReportTemplates.h"

#include <set>

#include "platform/core/Profile.h"

namespace modkit::tern {

namespace {

constexpr const char16_t* kCurrent = u"currentModele";
constexpr const char16_t* kOrder = u"Order";

CString ParamKey(int n) {
    return CString::Formatted(u"param%d", n);
}

}  // namespace

// The list section is built from m_prefix because the parameter has already been moved from; this
// relies on m_prefix being declared before m_listSection.
ReportTemplates::ReportTemplates(CString prefix, std::vector<modkit::PrintItemKey> keys, UINT defaultNameId)
    : m_prefix(std::move(prefix)),
      m_listSection(m_prefix + u"ListModel"),
      m_keys(std::move(keys)),
      m_defaultNameId(defaultNameId) {}

bool ReportTemplates::IsStorableName(const CString& name) {
    if (name.IsEmpty()) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const char16_t c = name[i];
        if (c == u']' || c == u'=' || c == u';' || c == u'\r' || c == u'\n') return false;
    }
    return true;
}

void ReportTemplates::InitDefaultModel(CString& name) const {
    name.LoadString(m_defaultNameId);
    const CString section = TemplateSection(name);
    platform::EditProfileFile(GetProfileFile(), [&](platform::ProfileDocument& file) {
        // A null key deletes the section, so that old names under param1 and up do not follow the
        // single default name.
        file.Write(m_listSection, nullptr, nullptr);
        file.Write(m_listSection, kCurrent, name);
        file.Write(m_listSection, ParamKey(0), name);
        CString order;
        for (const modkit::PrintItemKey& k : m_keys)
            file.Write(section, k.key, CString::Formatted(u"%d", k.defaultFlag));
        const auto append = [&](const modkit::PrintItemKey& k) {
            if (!order.IsEmpty()) order += u";";
            order += k.key;
        };
        if (m_defaultOrder.empty()) {
            for (const modkit::PrintItemKey& k : m_keys) append(k);
        } else {
            // Types left out here are absent from "Order", and ReadModels puts them last: keys A,
            // B, C with default order C, A are stored as "C;A" and read back as C, A, B.
            for (PRINT_ITEM_TYPE type : m_defaultOrder)
                for (const modkit::PrintItemKey& k : m_keys)
                    if (k.type == type) append(k);
        }
        file.Write(section, kOrder, order);
    });
}

void ReportTemplates::Read(ReportModelMap& models, CString& current) const {
    const CWinAppProfile profile;
    current = profile.GetProfileString(m_listSection, kCurrent, u"");
    // This must come before the file is read below, so that the new default template is among the
    // models.
    if (current.IsEmpty()) InitDefaultModel(current);
    const CString file = GetProfileFile();
    ReadModels(file.IsEmpty() ? platform::ProfileDocument() : platform::ReadProfileFile(file), models);
    if (current.IsEmpty() && !models.empty()) current = models.begin()->first;
}

void ReportTemplates::ReadModels(const platform::ProfileDocument& file, ReportModelMap& models) const {
    models.clear();
    // The fallback serves an absent key only; a key present with no text gives an empty string,
    // hence the emptiness test on the flag.
    const auto value = [&file](const CString& section, LPCTSTR key, LPCTSTR missing) {
        CString text;
        return file.Find(section, key, text) ? text : CString(missing);
    };
    // The first missing or empty number ends the list, so names after a gap are not read.
    for (int n = 0;; ++n) {
        const CString name = value(m_listSection, ParamKey(n), u"");
        if (name.IsEmpty()) break;
        const CString section = TemplateSection(name);
        const CString order = value(section, kOrder, u"");
        std::vector<bool> taken(m_keys.size(), false);
        ReportModel model;
        auto take = [&](std::size_t k) {
            const CString text = value(section, m_keys[k].key, u"0");
            STRUCT_PRINT_ITEM item;
            item.type = m_keys[k].type;
            item.flag = !text.IsEmpty() && text[0] != u'0' ? 1 : 0;
            // The first character is the flag and the rest the period: "130" gives flag 1 and
            // period "30", "0" gives flag 0 and no period text.
            if (!m_flagsOnly && text.GetLength() > 1) item.period = text.Mid(1);
            model.push_back(item);
            taken[k] = true;
        };
        int start = 0;
        while (start <= order.GetLength()) {
            int end = order.Find(u';', start);
            if (end < 0) end = order.GetLength();
            const CString token = order.Mid(start, end - start);
            start = end + 1;
            // A key repeated in "Order" counts once, at its first place, and an unknown one is
            // ignored.
            for (std::size_t k = 0; k < m_keys.size(); ++k)
                if (!taken[k] && token == m_keys[k].key) take(k);
        }
        // Keys that "Order" does not name follow in canonical order, so a model holds one item per
        // key.
        for (std::size_t k = 0; k < m_keys.size(); ++k)
            if (!taken[k]) take(k);
        models[name] = std::move(model);
    }
}

void ReportTemplates::Write(const ReportModelMap& models, const CString& current) const {
    // One write of the whole file: a crash leaves the list as it was or as it is now, never
    // half deleted.
    platform::EditProfileFile(GetProfileFile(),
                              [&](platform::ProfileDocument& file) { WriteTo(file, models, current); });
}

void ReportTemplates::WriteTo(platform::ProfileDocument& file, const ReportModelMap& models,
                              const CString& current) const {
    // A file that holds the list twice (edited by hand) would keep the second copy's names and
    // show templates that were not saved: every copy goes, with the templates it named.
    std::set<CString> before;
    do {
        for (int n = 0;; ++n) {
            CString name;
            if (!file.Find(m_listSection, ParamKey(n), name) || name.IsEmpty()) break;
            before.insert(name);
        }
    } while (file.Write(m_listSection, nullptr, nullptr));
    file.Write(m_listSection, kCurrent, IsStorableName(current) ? current : CString());
    // Only templates gone from the map lose their sections; those that stay have their keys
    // overwritten in place.
    for (const CString& old : before)
        if (!models.count(old) && IsStorableName(old))
            while (file.Write(TemplateSection(old), nullptr, nullptr)) {
            }
    // Counts only the names written, since a gap would end the list for ReadModels: if the second
    // of three is refused, the others become param0 and param1.
    int n = 0;
    for (const auto& [name, model] : models) {
        if (!IsStorableName(name)) continue;
        file.Write(m_listSection, ParamKey(n++), name);
        const CString section = TemplateSection(name);
        CString order;
        for (const STRUCT_PRINT_ITEM& item : model) {
            const PrintItemKey* key = nullptr;
            for (const modkit::PrintItemKey& k : m_keys)
                if (k.type == item.type) key = &k;
            // An item whose type has no key cannot be stored and is left out of "Order" as well.
            if (!key) continue;
            file.Write(section, key->key,
                       m_flagsOnly ? CString::Formatted(u"%d", item.flag ? 1 : 0)
                                   : CString::Formatted(u"%d%s", item.flag ? 1 : 0, item.period));
            if (!order.IsEmpty()) order += u";";
            order += key->key;
        }
        file.Write(section, kOrder, order);
    }
}

}  // namespace modkit::tern
