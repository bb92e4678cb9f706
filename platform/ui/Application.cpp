#include "platform/ui/Application.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <algorithm>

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
    // The templates' widths were measured in the original dialog face; its twin is wider in some
    // words ("PC Date/Hour" by two pixels), so a caption that would be clipped is drawn condensed
    // to its button's width instead.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButtonLabel || !button || button->text.isEmpty() || !button->icon.isNull()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QFont font = painter->font();
        // A pixel of air on each side inside the frame, as the original leaves.
        const int stretch = ButtonTextStretch(font, button->text, button->rect.width() - 2);
        if (stretch == 100) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QFont narrow = font;
        narrow.setStretch(stretch);
        painter->save();
        painter->setFont(narrow);
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->restore();
    }
};

void PumpSends() {
    ServePendingSends();
}

}  // namespace

int ButtonTextStretch(const QFont& font, const QString& text, int width) {
    QString plain = text;
    plain.remove(QLatin1Char('&'));  // the mnemonic's marker takes no room
    const int needed = QFontMetrics(font).horizontalAdvance(plain);
    if (needed <= width || needed <= 0) return 100;
    // Not below three quarters of the face's width: past that a caption no longer reads. The
    // condensed face is measured again: its hinted advances do not shrink exactly in proportion.
    int stretch = std::max(75, width * 100 / needed);
    QFont narrow = font;
    for (; stretch > 75; --stretch) {
        narrow.setStretch(stretch);
        const QFontMetrics metrics(narrow);
        if (std::max(metrics.horizontalAdvance(plain), metrics.boundingRect(plain).width()) <= width) break;
    }
    return stretch;
}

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
    const CaptionedBoxRoutine before = SetCaptionedBoxRoutine(nullptr);
    const CaptionedBoxRoutine plain = SetCaptionedBoxRoutine(before);
    if (before == plain)
        SetCaptionedBoxRoutine([](const CString& text, const CString& caption, UINT type) {
            return ShowMessageBox(nullptr, text, caption, type);
        });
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
