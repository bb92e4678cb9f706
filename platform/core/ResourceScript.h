#pragma once
// Resource scripts: the files (*.rc, UTF-8) in which each library and module keeps its numbered
// texts, dialog templates and menus. The build embeds every *.rc of a library's resources folder
// and the library adds them to its resource table when it loads; language packs are built from
// the same files.
//
//     #define IDC_NAME 13422
//     STRINGTABLE
//     BEGIN
//         2001, "Port"
//         2172  "Management of devices \r\n designed for ""sleep"" apnea"
//     END
//     13421 DIALOGEX 0, 0, 250, 122
//     ... (the resource-script form of a dialog, platform/ui/DialogTemplate.h)
//     END
//     6112 MENU
//     BEGIN
//         POPUP "Options"
//         BEGIN
//             MENUITEM "Print", 6113
//         END
//     END
//
// Texts: "" is a quote; \n, \r, \t and \\ are escapes, as in dialog templates. A dialog or menu is
// kept as its own text (with the #define lines above it), parsed where it is loaded; the UI layer
// checks them (platform/ui/DialogTemplate.h).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/ResourceChain.h"

namespace platform {

// One embedded resource file: its name (for messages) and its bytes.
struct EmbeddedResourceFile {
    std::string_view name;
    std::string_view text;
};

// Adds every resource of `script` to `table`. False, with the reason and its line in `error`,
// when the script does not parse; nothing is added then.
bool AddResourceScript(ResourceTable& table, std::string_view script, std::string* error = nullptr);

}  // namespace platform

// The build makes, for each library and module target, one function holding the embedded files
// of its resources folder (cmake/Heron.cmake). Hidden, so that each shared object reaches its own.
// Write the declaration once at global scope in the file that registers the library's resources,
// with the target's name (a module's own name for a module; signs other than letters, digits
// and "_" as "_"), then reach the files with
// HERON_EMBEDDED_RESOURCES(target).
#define HERON_DECLARE_EMBEDDED_RESOURCES(target)                                                      \
    namespace heron_embedded {                                                                        \
    __attribute__((visibility("hidden"))) std::span<const ::platform::EmbeddedResourceFile> target(); \
    }
#define HERON_EMBEDDED_RESOURCES(target) (::heron_embedded::target())
