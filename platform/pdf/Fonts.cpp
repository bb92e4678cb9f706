#include "platform/pdf/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>
#include <QThreadStorage>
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

std::optional<QString> LookUpFamily(const QString& face) {
    for (const auto& [from, to] : kFaceMap) {
        if (face.compare(QLatin1String(from), Qt::CaseInsensitive) == 0) {
            if (IsInstalled(QLatin1String(to))) return QString::fromLatin1(to);
            break;
        }
    }
    if (!face.isEmpty() && IsInstalled(face)) return face;
    return std::nullopt;
}

struct FontKey {
    QString face;
    double size;
    bool bold, italic;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& k, size_t seed) {
    return qHashMulti(seed, k.face, k.size, k.bold, k.italic);
}

// A document asks for a handful of faces and sizes again and again, a table cell for each.
struct FontCache {
    std::optional<std::pair<std::u16string, bool>> lastFace;  // a face and whether it has a family
    QHash<QString, std::optional<QString>> families;
    QHash<FontKey, QFont> fonts;  // of the faces that are installed
};

// Far more than a document uses; a caller making up sizes without end only empties it now and
// then.
constexpr qsizetype kMostKept = 512;

// A QFont fills in its engines lazily, so one font used from two threads at once races: each
// thread keeps its own. The storage is made after Qt's own per-thread font caches so that it
// is emptied before them when a thread (or the application object) ends, and is never freed
// so that a thread ending late still finds it.
FontCache& ThisThreadsCache() {
    static QThreadStorage<FontCache*>* const storage = [] {
        (void)QFontMetricsF(QFont()).ascent();
        return new QThreadStorage<FontCache*>;
    }();
    if (!storage->hasLocalData()) storage->setLocalData(new FontCache);
    return *storage->localData();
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
    QHash<QString, std::optional<QString>>& families = ThisThreadsCache().families;
    const auto found = families.constFind(face);
    if (found != families.cend()) return *found;
    if (families.size() >= kMostKept) families.clear();
    return *families.insert(face, LookUpFamily(face));
}

bool HasInstalledFamily(const std::u16string& face) {
    EnsureGuiApplication();
    std::optional<std::pair<std::u16string, bool>>& last = ThisThreadsCache().lastFace;
    if (!last || last->first != face) last.emplace(face, InstalledFamily(QString::fromStdU16String(face)).has_value());
    return last->second;
}

bool DrawsBoldAsNormal(const QString& face) {
    return face.compare(QLatin1String("MS Mincho"), Qt::CaseInsensitive) == 0;
}

std::optional<QFont> MakeFont(const QString& face, double size, bool bold, bool italic) {
    EnsureGuiApplication();
    QHash<FontKey, QFont>& fonts = ThisThreadsCache().fonts;
    const FontKey key{face, size, bold, italic};
    const auto found = fonts.constFind(key);
    if (found != fonts.cend()) return *found;
    const std::optional<QString> family = InstalledFamily(face);
    if (!family) return std::nullopt;
    QFont font(*family);
    font.setPointSizeF(size > 0 ? size : 1);
    font.setBold(bold && !DrawsBoldAsNormal(face));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    if (fonts.size() >= kMostKept) fonts.clear();
    return *fonts.insert(key, font);
}

}  // namespace platform::pdf
