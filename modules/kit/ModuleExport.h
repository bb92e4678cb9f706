#pragma once
// The one mark of what a device module exports, and the scope its entries run in. Modules are
// compiled with hidden visibility (heron_module() in cmake/Heron.cmake); an entry Heron looks up
// by name is written
//
//     HERON_MODULE_EXPORT int InitDll(CRuntimeClass** out) {
//         HERON_MODULE_SCOPE();
//         ...
//     }
//
// and so has C linkage (found by its plain name) and default visibility; a device module's four
// entries are written by HERON_MODULE_ENTRIES below. Nothing else leaves the plug-in, so two
// modules may define classes and functions of the same name. HERON_MODULE_SCOPE
// puts the call into the module's resource scope (platform/core/ResourceScope.h): the module's
// texts, templates and run-time classes are found first until the entry returns, as the
// original's entries switch to the module's resource handle.

#include "platform/core/CObject.h"
#include "platform/core/LanguagePack.h"
#include "platform/core/ResourceChain.h"
#include "platform/core/ResourceScope.h"

#define HERON_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

#define HERON_MODULE_SCOPE() const ::platform::ResourceScope heronModuleScope(HERON_MODULE_NAME)

namespace modkit {

// Whether a module's language entry checked that its language pack loaded. Shrike's and Finch's
// did not and went on with an empty handle; every module now falls back alike.
enum class LanguageLoad { Checked, Unchecked };

// The language entry of every module: 1033 takes the US English pack whatever the locale, any
// other language the pack of its three-letter code, from the program folder only. A language
// without its pack leaves none current, so that the program's own (US English) texts serve,
// whichever way the module once treated the failure.
inline void SelectModuleLanguage(LANGID language, LanguageLoad) {
    platform::ResourceChain::Instance().SetCurrent(
        platform::DeviceLanguageModule(language, platform::LanguageModules::Instance()));
}

}  // namespace modkit

// The four entries of a device module, from the run-time classes of its device view, settings
// form and analysis view, each handing out the same class at every call:
//
//     HERON_MODULE_ENTRIES(gannet::CTernAutoDevice, gannet::CPAPSettingsView, gannet::CTernAutoAnalysis,
//                          modkit::LanguageLoad::Checked)
//
// written once at namespace scope of the module's Module.cpp.
#define HERON_MODULE_ENTRIES(DeviceView, SettingsView, AnalysisView, languageLoad) \
    HERON_MODULE_EXPORT void SetDLLLanguage(LANGID language) {                     \
        HERON_MODULE_SCOPE();                                                      \
        ::modkit::SelectModuleLanguage(language, languageLoad);                    \
    }                                                                              \
    HERON_MODULE_EXPORT int InitDll(CRuntimeClass** out) {                         \
        HERON_MODULE_SCOPE();                                                      \
        if (out) *out = const_cast<CRuntimeClass*>(DeviceView::GetThisClass());    \
        return 0;                                                                  \
    }                                                                              \
    HERON_MODULE_EXPORT int InitDllSettings(CRuntimeClass** out) {                 \
        HERON_MODULE_SCOPE();                                                      \
        if (out) *out = const_cast<CRuntimeClass*>(SettingsView::GetThisClass());  \
        return 0;                                                                  \
    }                                                                              \
    HERON_MODULE_EXPORT int InitDllAnalysis(CRuntimeClass** out) {                 \
        HERON_MODULE_SCOPE();                                                      \
        if (out) *out = const_cast<CRuntimeClass*>(AnalysisView::GetThisClass());  \
        return 0;                                                                  \
    }                                                                              \
    static_assert(true, "the entries end with a semicolon")
