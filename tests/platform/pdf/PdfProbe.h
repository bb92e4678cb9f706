#pragma once
// Looks at written PDF files the way a reader does, through poppler's tools: page count and
// sizes (pdfinfo), words with their boxes (pdftotext -bbox), pixels of a page rendered at
// 72 dpi (pdftoppm), so that one pixel is one point.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Shots.h"

namespace pdfprobe {

struct Result {
    int exitCode = -1;
    std::string out;
};

inline Result Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    Result r;
    if (!p.waitForFinished(60000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    return r;
}

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// pdfinfo fields of the whole file ("Pages", "PDF version", "Creator", ...); empty when the file
// does not open (with `password` as user password when given).
inline std::string Info(const std::string& pdf, const std::string& field, const std::string& password = {}) {
    QStringList args;
    if (!password.empty()) args << "-upw" << Q(password);
    args << Q(pdf);
    const Result r = Run("pdfinfo", args);
    if (r.exitCode != 0) return {};
    const QRegularExpression re("^" + QRegularExpression::escape(Q(field)) + ":\\s*(.*)$",
                                QRegularExpression::MultilineOption);
    const auto m = re.match(Q(r.out));
    return m.hasMatch() ? m.captured(1).trimmed().toStdString() : std::string();
}

inline int PageCount(const std::string& pdf) {
    const std::string pages = Info(pdf, "Pages");
    return pages.empty() ? -1 : std::stoi(pages);
}

struct Size {
    double width = 0, height = 0;
};

inline Size PageSize(const std::string& pdf, int page) {
    const Result r = Run("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), Q(pdf)});
    const QRegularExpression re("Page\\s+" + QString::number(page) + " size:\\s*([0-9.]+) x ([0-9.]+) pts");
    const auto m = re.match(Q(r.out));
    if (!m.hasMatch()) return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

struct Word {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double Width() const { return xMax - xMin; }
    double Height() const { return yMax - yMin; }
};

inline std::vector<Word> Words(const std::string& pdf, int page, const std::string& password = {}) {
    QStringList args{"-bbox", "-f", QString::number(page), "-l", QString::number(page)};
    if (!password.empty()) args << "-upw" << Q(password);
    args << Q(pdf) << "-";
    const Result r = Run("pdftotext", args);
    std::vector<Word> words;
    const QRegularExpression re(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>");
    for (auto it = re.globalMatch(QString::fromUtf8(r.out.c_str())); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        words.push_back({text.toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// The first word with that text; a failing test when there is none.
inline Word FindWord(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words)
        if (w.text == text) return w;
    ADD_FAILURE() << "no word \"" << text << "\" on the page";
    return {};
}

inline std::string Text(const std::string& pdf, int page = 0) {
    QStringList args;
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << Q(pdf) << "-";
    return Run("pdftotext", args).out;
}

// The page as pixels at 72 dpi (one pixel per point), or a null image.
inline QImage Render(const std::string& pdf, int page, const std::string& outPrefix) {
    const Result r = Run("pdftoppm", {"-png", "-r", "72", "-f", QString::number(page), "-l", QString::number(page),
                                      "-singlefile", Q(pdf), Q(outPrefix)});
    if (r.exitCode != 0) return {};
    return QImage(Q(outPrefix + ".png"));
}

// Colour distance, for comparing rendered pixels with the colour that was asked for.
inline int Distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "heron-pdf-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    // Its PDF documents are kept in the gallery first (tests/support/Shots.h).
    ~TempDir() {
        shots::KeepDocuments(m_path);
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return (std::filesystem::path(m_path) / name).string(); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace pdfprobe
