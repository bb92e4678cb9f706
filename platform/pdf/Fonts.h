#pragma once
// The faces the system names, mapped to installed metric-compatible faces, and the Qt fonts
// the kit measures and draws with.

#include <QFont>
#include <QString>
#include <optional>
#include <string>

namespace platform::pdf {

// The installed family that stands in for `face` ("Arial" -> "Liberation Sans", "MS Mincho" ->
// "IPAMincho", ...), or the face itself when it is installed; nothing when neither is.
std::optional<QString> InstalledFamily(const QString& face);

// Whether InstalledFamily finds a family for `face`: the check for a style's face, cheap when
// the same face is asked for again and again.
bool HasInstalledFamily(const std::u16string& face);

// Whether the face has no bold of its own (the Japanese face is drawn normal instead).
bool DrawsBoldAsNormal(const QString& face);

// A font of `size` points for a 72-dpi device, unhinted so that measures are the design's.
// nullopt when the face is not available.
std::optional<QFont> MakeFont(const QString& face, double size, bool bold, bool italic);

// The kit draws and measures with Qt's fonts, which need a GUI application object; when the
// program has none (tools, tests), one is made for the process, off screen when there is no
// display.
void EnsureGuiApplication();

}  // namespace platform::pdf
