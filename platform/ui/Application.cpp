#include "platform/ui/Application.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

#include "platform/core/CException.h"
#include "platform/core/Sync.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/detail/Queue.h"

namespace platform::ui {
namespace {

bool g_initialized = false;

// Buttons fit their captions as tightly as the platform's: the template widths assume it.
class PlatformStyle : public QProxyStyle {
public:
    explicit PlatformStyle(QStyle* base) : QProxyStyle(base) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ButtonMargin) return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

void PumpSends() {
    ServePendingSends();
}

}  // namespace

void InitializeUi() {
    if (g_initialized || !QApplication::instance()) return;
    g_initialized = true;
    // One look on every machine, and the dialog font of the original (MS Shell Dlg 8 at 96 dpi).
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new PlatformStyle(fusion));
    QApplication::setFont(ToQFont(MakeLogFont(u"MS Shell Dlg", -11)));
    QPalette palette = QApplication::palette();
    const DWORD face = GetSysColor(COLOR_BTNFACE);
    palette.setColor(QPalette::Window, QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    palette.setColor(QPalette::Button, QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    QApplication::setPalette(palette);
    detail::StartQueue();
    // Every wait of this thread serves what workers send it meanwhile.
    SetThreadWaitPump(&PumpSends);
    // Boxes become the default way of reporting, but a reporter someone installed before the
    // first window (a test's recorder, the program's own) stays in charge.
    const ExceptionReporter previous = SetExceptionReporter(nullptr);
    const ExceptionReporter fallback = SetExceptionReporter(previous);
    if (previous == fallback) SetExceptionReporter(&ReportWithMessageBox);
}

QApplication* EnsureApplication() {
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "heron";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives for the rest of the process
    }
    InitializeUi();
    return qobject_cast<QApplication*>(QApplication::instance());
}

}  // namespace platform::ui
