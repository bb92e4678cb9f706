#include "platform/pdf/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <cstdlib>
#include <utility>

namespace platform::pdf {

namespace {

// Faces of the original platform and their metric-compatible stand-ins. Verdana has no metric
// twin; DejaVu Sans is the nearest.
const std::pair<const char*, const char*> kFaceMap[] = {
    {"Arial", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Verdana", "DejaVu Sans"},
    {"MS Mincho", "IPAMincho"},
};

bool IsInstalled(const QString& family) {
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

}  // namespace

void EnsureGuiApplication() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "heron";
    static char* argv[] = {name, nullptr};
    // Lives as long as the process: Qt's objects must not outlive it at exit.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

std::optional<QString> InstalledFamily(const QString& face) {
    EnsureGuiApplication();
    for (const auto& [from, to] : kFaceMap) {
        if (face.compare(QLatin1String(from), Qt::CaseInsensitive) == 0) {
            if (IsInstalled(QLatin1String(to))) return QString::fromLatin1(to);
            break;
        }
    }
    if (!face.isEmpty() && IsInstalled(face)) return face;
    return std::nullopt;
}

bool DrawsBoldAsNormal(const QString& face) {
    return face.compare(QLatin1String("MS Mincho"), Qt::CaseInsensitive) == 0;
}

std::optional<QFont> MakeFont(const QString& face, double size, bool bold, bool italic) {
    const std::optional<QString> family = InstalledFamily(face);
    if (!family) return std::nullopt;
    QFont font(*family);
    font.setPointSizeF(size > 0 ? size : 1);
    font.setBold(bold && !DrawsBoldAsNormal(face));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

}  // namespace platform::pdf
