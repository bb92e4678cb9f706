/*
 * Holds the text layout's store of kept results to one rule: what it serves must equal, bit for
 * bit, what LayOutTextAfresh gives for the same input. A table of cases supplies texts and styles,
 * small helpers turn each into a style and a font, and Difference names the first mismatch. The
 * store belongs to the calling thread and outlives a single test, so tests that count its entries
 * empty it first. Further tests cover its bounds, what gets pushed out, the answers to font
 * requests and use from several threads.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QThread>
#include <bit>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pdf/Fonts.h"
#include "platform/pdf/TextLayout.h"

using namespace platform::pdf;

namespace {

// Comparing bit patterns is stricter than ==: 0.0 and -0.0 count as different, while two NaNs with
// the same bits count as equal, so an undefined width cannot hide or fake a mismatch.
std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// The first way two layouts differ, bit for bit; empty when they are the same.
std::string Difference(const LaidText& a, const LaidText& b) {
    std::ostringstream out;
    if (Bits(a.size) != Bits(b.size) || Bits(a.pitch) != Bits(b.pitch) || Bits(a.widest) != Bits(b.widest) ||
        a.tooWide != b.tooWide)
        return "size, pitch, widest or tooWide";
    // The loop below indexes both layouts by the line count of a, so unequal counts must return
    // here. The run and position counts are checked before their loops for the same reason.
    if (a.lines.size() != b.lines.size()) return "line count";
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        const LaidLine& x = a.lines[i];
        const LaidLine& y = b.lines[i];
        out << "line " << i << ": ";
        if (Bits(x.width) != Bits(y.width)) return out.str() + "width";
        if (x.sourceEnd != y.sourceEnd) return out.str() + "sourceEnd";
        if (x.runs.size() != y.runs.size()) return out.str() + "run count";
        for (qsizetype r = 0; r < x.runs.size(); ++r) {
            const QGlyphRun& p = x.runs[r];
            const QGlyphRun& q = y.runs[r];
            if (p.glyphIndexes() != q.glyphIndexes()) return out.str() + "glyphs";
            if (p.rawFont() != q.rawFont()) return out.str() + "font";
            if (p.flags() != q.flags()) return out.str() + "flags";
            const QList<QPointF> pp = p.positions(), qp = q.positions();
            if (pp.size() != qp.size()) return out.str() + "position count";
            for (qsizetype k = 0; k < pp.size(); ++k)
                if (Bits(pp[k].x()) != Bits(qp[k].x()) || Bits(pp[k].y()) != Bits(qp[k].y()))
                    return out.str() + "position " + std::to_string(k);
        }
    }
    return {};
}

// One layout request with a name for failure messages. A width of 0 means no box, so the text is
// not wrapped. The face is only a pointer and must refer to characters that outlive the case, as
// the string literals here do.
struct Case {
    const char* what;
    QString text;
    const char16_t* face;
    double size;
    bool bold, italic;
    double width;
    HAlign align;
    double leading;
    std::vector<TabStop> tabs;
};

// Order matters: the first test picks entries by index (0, 2, 8 and 11 to 14) and the bounds test
// takes entry 0, so new cases belong at the end. Each must also differ from the rest in something
// the store tells apart, because the first test expects exactly one kept layout per case.
std::vector<Case> Cases() {
    const QString prose = QStringLiteral("The night was scored in thirty-second epochs, the apnoeas marked by hand.");
    // clang-format off
    return {
        {"table value", QStringLiteral("Night 123"), u"Arial", 8, false, false, 38.9167, HAlign::Left, 100, {}},
        {"number", QStringLiteral("12.5"), u"Arial", 8, false, false, 38.9167, HAlign::Right, 100, {}},
        {"wrapped left", prose, u"Arial", 10, false, false, 120, HAlign::Left, 100, {}},
        {"wrapped centred", prose, u"Arial", 10, false, false, 120, HAlign::Center, 100, {}},
        {"wrapped right", prose, u"Arial", 10, false, false, 120, HAlign::Right, 100, {}},
        {"justified, wide leading", prose, u"Times New Roman", 11, false, false, 150, HAlign::Justify, 150, {}},
        {"bold italic", prose, u"Courier New", 9, true, true, 200, HAlign::Left, 120, {}},
        {"kerned pairs", QStringLiteral("AVATAR Wave To"), u"Verdana", 14, true, false, 0, HAlign::Left, 100, {}},
        {"paragraphs and an empty line", QStringLiteral("Summary\n\nAHI 12.5/h\n"), u"Arial", 8, false, false, 90,
         HAlign::Left, 100, {}},
        {"tab stops of each kind", QStringLiteral("Name\tAHI\t12.5\tend"), u"Arial", 8, false, false, 300, HAlign::Left,
         100, {{60, TabKind::Left}, {140, TabKind::Right}, {200, TabKind::Center}}},
        {"tab to the box's middle", QStringLiteral("Left\tmiddle"), u"Arial", 8, false, false, 200, HAlign::Left, 100, {}},
        {"Japanese", QString::fromUtf16(u"睡眠時無呼吸症候群の検査結果を報告します。"), u"MS Mincho", 10, true, false, 60,
         HAlign::Left, 100, {}},
        {"empty", QString(), u"Arial", 8, false, false, 40, HAlign::Left, 100, {}},
        {"a word wider than the box", QStringLiteral("Polysomnography"), u"Arial", 12, false, false, 20, HAlign::Left,
         100, {}},
        {"no wrapping", prose, u"Arial", 8, false, false, 0, HAlign::Center, 100, {}},
        {"a table's value", QStringLiteral("123.4"), u"Arial", 8, false, false, 51.5, HAlign::Left, 100, {}},
        {"a value without a box", QStringLiteral("Night 42"), u"Arial", 8, false, false, 0, HAlign::Left, 100, {}},
        {"kerned pairs in a short line", QStringLiteral("AV To 7.5"), u"Verdana", 14, false, false, 200, HAlign::Left,
         100, {}},
        {"ligatures", QStringLiteral("office fluff"), u"Times New Roman", 10, false, false, 200, HAlign::Left, 100, {}},
        {"at the box's edge", QStringLiteral("1234567"), u"Arial", 8, false, false, 31.14, HAlign::Left, 100, {}},
        {"punctuation", QStringLiteral("(12/34) -5% +6:07 [a]{b}~"), u"Arial", 8, false, false, 300, HAlign::Left, 100,
         {}},
        {"bold italic digits", QStringLiteral("98.6"), u"Courier New", 9, true, true, 40, HAlign::Left, 130, {}},
        {"two spaces", QStringLiteral("12  34"), u"Arial", 8, false, false, 100, HAlign::Left, 100, {}},
    };
    // clang-format on
}

// Carries over every setting of the case that the style overload needs. The box width is not part
// of the style and is passed to the layout calls separately.
TextStyle StyleOf(const Case& c) {
    TextStyle style;
    style.font = c.face;
    style.size = c.size;
    style.bold = c.bold;
    style.italic = c.italic;
    style.hAlign = c.align;
    style.leading = c.leading;
    style.tabs = c.tabs;
    return style;
}

// A face that cannot be found marks the test as failed but does not stop it: the caller goes on
// with a default QFont, so an empty optional is never dereferenced.
QFont FontOf(const Case& c) {
    const std::optional<QFont> font = MakeFont(QString::fromUtf16(c.face), c.size, c.bold, c.italic);
    EXPECT_TRUE(font) << c.what;
    return font.value_or(QFont());
}

TEST(TextLayout, KeptLayoutsAreExactlyWhatAFreshLayoutGives) {
    // Layouts kept by earlier tests on this thread would otherwise be included in the count
    // checked after the passes.
    ForgetKeptLayouts();
    const std::vector<Case> cases = Cases();
    // Into an empty store, then from it, each against a layout made afresh from a font made
    // apart from the kit's.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            const QFont font = FontOf(c);
            QFont apart(font.family());
            apart.setPointSizeF(font.pointSizeF());
            // Weight and slant are read back from the font that was made, not from the case. MS
            // Mincho asked for in bold is answered with a font whose bold() is false, so copying
            // the case's flag would lay out a different font.
            apart.setBold(font.bold());
            apart.setItalic(font.italic());
            // Hinting and kerning both shift glyphs, so a font that differed from the kit's in
            // either could not match it bit for bit.
            apart.setHintingPreference(QFont::PreferNoHinting);
            apart.setKerning(true);
            const LaidText kept = LayOutText(c.text, font, StyleOf(c), c.width);
            const LaidText fresh = LayOutTextAfresh(c.text, apart, StyleOf(c), c.width);
            EXPECT_EQ(Difference(kept, fresh), "") << c.what << ", pass " << pass;
            // The overload that takes a style finds the font itself and returns a shared pointer,
            // which is null when the face is missing. Hence the ASSERT before it is dereferenced.
            const std::shared_ptr<const LaidText> styled = LayOutText(c.text, StyleOf(c), c.size, c.width);
            ASSERT_TRUE(styled) << c.what;
            EXPECT_EQ(Difference(*styled, fresh), "") << c.what << " by the style, pass " << pass;
        }
    }
    // Each case was asked for four times, by font and by style in both passes, yet counts once.
    // This shows that both overloads share an entry and that the second pass added nothing.
    EXPECT_EQ(KeptLayoutsOfThisThread().count, cases.size());
    TextStyle missing;
    missing.font = u"No Such Face";
    // An unknown face gives null, not a layout in some substitute font.
    EXPECT_EQ(LayOutText(QStringLiteral("x"), missing, 8, 100), nullptr);

    // The cases do show what they are meant to.
    const auto laid = [&](std::size_t i) {
        return LayOutText(cases[i].text, FontOf(cases[i]), StyleOf(cases[i]), cases[i].width);
    };
    EXPECT_EQ(laid(0).lines.size(), 1u);
    EXPECT_GT(laid(2).lines.size(), 2u);
    // Three line breaks make four lines: "Summary", an empty one, "AHI 12.5/h" and the empty one
    // after the last break.
    EXPECT_EQ(laid(8).lines.size(), 4u);
    // The Japanese sentence has no spaces, so its lines must break between characters.
    EXPECT_GT(laid(11).lines.size(), 2u);
    // An empty text still has one line, so callers can count on a first line being there.
    EXPECT_EQ(laid(12).lines.size(), 1u);
    EXPECT_TRUE(laid(13).tooWide);
    EXPECT_EQ(laid(14).lines.size(), 1u);
}

// Short texts of printable characters and values, drawn at random, in faces with and without
// kerning, with no box and in a box: each exactly what a fresh layout gives.
TEST(TextLayout, ShortTextsAreExactlyWhatAFreshLayoutGives) {
    ForgetKeptLayouts();
    // The fixed seed draws the same texts on every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits. The
    // low 8 bits are shifted away because they repeat after short periods in such a generator. The
    // result runs from 0 to below - 1, so below must not be 0.
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (const char16_t* face : {u"Arial", u"Verdana", u"Times New Roman", u"Courier New"}) {
        for (int i = 0; i < 600; ++i) {
            QString text;
            const std::uint32_t length = 1 + next(6);
            // Half of them values, as a table's are.
            const bool value = i % 2 == 0;
            // The bound 15 must equal the number of characters in the literal, ten digits and five
            // signs. The other branch draws from 0x20 to 0x7E, the printable ASCII characters
            // including the space.
            for (std::uint32_t k = 0; k < length; ++k)
                text += value ? QChar(u"0123456789.-: %"[next(15)]) : QChar(static_cast<char16_t>(0x20 + next(0x5F)));
            // Sizes are 8, 9 or 10, one text in four is bold, and about half have no box.
            const double size = 8 + static_cast<double>(next(3));
            const bool bold = next(4) == 0;
            const double width = next(2) == 0 ? 0.0 : 60.0;
            const Case c{"random", text, face, size, bold, false, width, HAlign::Left, 100, {}};
            const LaidText kept = LayOutText(c.text, FontOf(c), StyleOf(c), c.width);
            const LaidText fresh = LayOutTextAfresh(c.text, FontOf(c), StyleOf(c), c.width);
            EXPECT_EQ(Difference(kept, fresh), "")
                << "\"" << text.toStdString() << "\" in " << QString::fromUtf16(face).toStdString();
        }
    }
}

TEST(TextLayout, AChangedWidthAlignmentFontOrStyleIsNotServedTheKeptLayout) {
    const QString text = QStringLiteral("Oxygen saturation below 90 % for 12 minutes");
    const Case base{"base", text, u"Arial", 9, false, false, 80, HAlign::Left, 100, {}};
    // Every variant starts as a copy of the base and changes one field, so a mismatch points at
    // the field the store overlooked. The size goes from 9 to 9.5 because a lookup that cut sizes
    // to whole numbers would confuse the two.
    std::vector<Case> variants(7, base);
    variants[0].what = "narrower";
    variants[0].width = 50;
    variants[1].what = "centred";
    variants[1].align = HAlign::Center;
    variants[2].what = "larger";
    variants[2].size = 9.5;
    variants[3].what = "bold";
    variants[3].bold = true;
    variants[4].what = "other face";
    variants[4].face = u"Times New Roman";
    variants[5].what = "wider leading";
    variants[5].leading = 130;
    variants[6].what = "with a tab";
    variants[6].text = QStringLiteral("Oxygen saturation\tbelow 90 %");

    // By font and by style, each variant straight after the base.
    const LaidText first = LayOutText(base.text, FontOf(base), StyleOf(base), base.width);
    for (const Case& v : variants) {
        // Asking for the base again makes it the latest layout used when the variant is requested,
        // which is when a lookup that ignored the changed field would most readily return it.
        LayOutText(base.text, StyleOf(base), base.size, base.width);
        const LaidText fresh = LayOutTextAfresh(v.text, FontOf(v), StyleOf(v), v.width);
        const LaidText kept = LayOutText(v.text, FontOf(v), StyleOf(v), v.width);
        EXPECT_EQ(Difference(kept, fresh), "") << v.what;
        // Shows that the change has a visible effect. Without this, a variant that happened to
        // look like the base would pass the check above even if it had been served the wrong
        // layout.
        EXPECT_NE(Difference(kept, first), "") << v.what << " was given the base's layout";
        // The variant has just been laid out by font, so the base is put in front once more before
        // the style overload is tried.
        LayOutText(base.text, StyleOf(base), base.size, base.width);
        EXPECT_EQ(Difference(*LayOutText(v.text, StyleOf(v), v.size, v.width), fresh), "") << v.what << " by the style";
    }
    // Tab stops count only where there are tabs, but then they do.
    Case stops = variants[6];
    // Text, font and width stay those of the last variant, which has no stops of its own. Only the
    // list of stops can make the two layouts differ.
    stops.tabs = {{100, TabKind::Right}};
    EXPECT_NE(Difference(LayOutText(stops.text, FontOf(stops), StyleOf(stops), stops.width),
                         LayOutText(variants[6].text, FontOf(variants[6]), StyleOf(variants[6]), variants[6].width)),
              "");
}

TEST(TextLayout, TheKeptLayoutsStayWithinTheirBounds) {
    ForgetKeptLayouts();
    // A copy, because the vector returned by Cases() is gone at the end of this statement.
    const Case c = Cases()[0];
    const QFont font = FontOf(c);
    const TextStyle style = StyleOf(c);
    // Once the store is full, a layout is kept when its text comes a second time.
    const auto keep = [&](const QString& text, double width) {
        LayOutText(text, font, style, width);
        return LayOutText(text, font, style, width);
    };
    // Each number is a new text, so 500 more are kept than there is room for, and each of those
    // must push one out. The exact count below also shows that texts this short reach the limit on
    // entries before the one on bytes.
    for (std::size_t i = 0; i < kMostKeptLayouts + 500; ++i) keep(QStringLiteral("%1").arg(i), c.width);
    EXPECT_EQ(KeptLayoutsOfThisThread().count, kMostKeptLayouts);
    EXPECT_LE(KeptLayoutsOfThisThread().bytes, kMostKeptLayoutBytes);

    // A text on the caller's own characters is kept on a copy of them: the caller may change
    // them, and the store still finds and drops what it kept.
    ForgetKeptLayouts();
    std::u16string buffer = u"Night 1";
    // fromRawData does not copy, so this string reads straight from the buffer.
    keep(QString::fromRawData(reinterpret_cast<const QChar*>(buffer.data()), static_cast<qsizetype>(buffer.size())),
         c.width);
    // Both texts have seven characters, so the new one fits the existing storage and overwrites
    // the characters that the kept text was read from.
    buffer = u"Day 22!";
    // With "Night 1" this makes 11 texts more than fit, and "Night 1", the least recently used,
    // goes first. An entry still tied to the buffer would now read "Day 22!" and could not be
    // found under its old text.
    for (std::size_t i = 0; i < kMostKeptLayouts + 10; ++i) keep(QStringLiteral("n%1").arg(i), c.width);
    EXPECT_EQ(KeptLayoutsOfThisThread().count, kMostKeptLayouts);
    // With the old characters back, a leftover entry pointing at the buffer would match again. The
    // layout served must still equal a fresh one.
    buffer = u"Night 1";
    EXPECT_EQ(Difference(LayOutText(QStringLiteral("Night 1"), font, style, c.width),
                         LayOutTextAfresh(QStringLiteral("Night 1"), font, style, c.width)),
              "");

    // Long texts fill the bytes before the count; one too big to keep is laid out all the same.
    ForgetKeptLayouts();
    const QString word = QStringLiteral("respiratory ");
    // Each text has 1800 characters plus its number, so the limit on bytes has to push some out
    // before all 200 are kept.
    for (int i = 0; i < 200; ++i) keep(word.repeated(150) + QString::number(i), 300);
    EXPECT_LT(KeptLayoutsOfThisThread().count, 200u);
    EXPECT_LE(KeptLayoutsOfThisThread().bytes, kMostKeptLayoutBytes);
    ForgetKeptLayouts();
    // 48000 characters. keep asks for it twice, and the count of 0 below shows that even the
    // second request does not store it.
    const QString huge = word.repeated(4000);
    EXPECT_EQ(Difference(keep(huge, 300), LayOutTextAfresh(huge, font, style, 300)), "");
    EXPECT_EQ(KeptLayoutsOfThisThread().count, 0u);

    // Once the store is full, texts that come only once push out nothing, and texts that come
    // again push out the least recently used: a layout served from the store shares its
    // positions with the one kept.
    ForgetKeptLayouts();
    // Returns the glyph positions of the first run. QList shares its data between copies, so equal
    // constData() pointers mean that two answers came from the same kept layout, which comparing
    // values could not show.
    const auto positions = [&](const QString& text) {
        return LayOutText(text, font, style, c.width).lines.at(0).runs.at(0).positions();
    };
    // Holding these two lists keeps their memory in use. A layout made later therefore cannot land
    // at the same address and pass for the kept one.
    const QList<QPointF> dropped = positions(QStringLiteral("dropped")), often = positions(QStringLiteral("often"));
    // Starts at 2 because "dropped" and "often" already take two places. The store ends exactly
    // full, with "dropped" as the least recently used.
    for (std::size_t i = 2; i < kMostKeptLayouts; ++i) positions(QStringLiteral("fill %1").arg(i));
    EXPECT_EQ(KeptLayoutsOfThisThread().count, kMostKeptLayouts);
    // Twice as many new texts as there are places, each asked for once. Asking for "often" after
    // each one keeps it among the most recently used.
    for (std::size_t i = 0; i < kMostKeptLayouts * 2; ++i) {
        positions(QStringLiteral("once %1").arg(i));
        positions(QStringLiteral("often"));
    }
    // This request also makes "dropped" recently used again, so the next loop has to push out all
    // the older entries before reaching it.
    EXPECT_EQ(positions(QStringLiteral("dropped")).constData(), dropped.constData())
        << "a text that came once pushed out a kept one";
    // Every text is asked for twice and so is kept, one for each place in the store. That is
    // enough to push out everything kept before except "often", which is used again in every
    // round.
    for (std::size_t i = 0; i < kMostKeptLayouts; ++i) {
        keep(QStringLiteral("again %1").arg(i), c.width);
        positions(QStringLiteral("often"));
    }
    EXPECT_LE(KeptLayoutsOfThisThread().count, kMostKeptLayouts);
    EXPECT_LE(KeptLayoutsOfThisThread().bytes, kMostKeptLayoutBytes);
    EXPECT_EQ(positions(QStringLiteral("often")).constData(), often.constData());
    // "dropped" had to be laid out anew, so its positions lie at another address than those still
    // held from the first time.
    EXPECT_NE(positions(QStringLiteral("dropped")).constData(), dropped.constData());
}

TEST(TextLayout, FontsAreMadeOnceAndAnsweredAlike) {
    // A request and the answer expected. Family is the installed font that stands in for the face,
    // so the test needs Liberation Sans and IPAMincho on the machine. The entries "Arial" and
    // "arial" show that case in the name does not matter.
    struct FontCase {
        const char16_t* face;
        double size;
        bool bold, italic;
        const char* family;  // nullptr: not available
        bool drawnBold;
    } cases[] = {
        // clang-format off
        {u"Arial", 8, false, false, "Liberation Sans", false},
        {u"arial", 8, true, false, "Liberation Sans", true},
        {u"Arial", 8.5, false, true, "Liberation Sans", false},
        {u"MS Mincho", 10, true, false, "IPAMincho", false},
        {u"No Such Face", 10, false, false, nullptr, false},
        {u"", 10, false, false, nullptr, false},
        // clang-format on
    };
    // The second pass repeats the same requests, so a remembered answer must match the first one,
    // also for a face that is not available.
    for (int pass = 0; pass < 2; ++pass) {
        for (const FontCase& c : cases) {
            const QString face = QString::fromUtf16(c.face);
            const std::optional<QFont> font = MakeFont(face, c.size, c.bold, c.italic);
            const std::optional<QString> family = InstalledFamily(face);
            // Stops the test on a mismatch, because the checks further down dereference both
            // optionals. Cases with no family leave the loop at the continue.
            ASSERT_EQ(font.has_value(), c.family != nullptr) << c.size << (pass ? " again" : "");
            ASSERT_EQ(family.has_value(), c.family != nullptr);
            EXPECT_EQ(HasInstalledFamily(c.face), c.family != nullptr) << c.size;
            if (!font) continue;
            EXPECT_EQ(*family, QString::fromLatin1(c.family));
            EXPECT_EQ(font->family(), QString::fromLatin1(c.family));
            // Exact comparison works because 8, 8.5 and 10 have exact binary forms. The 8.5 would
            // show a size rounded to whole points.
            EXPECT_EQ(font->pointSizeF(), c.size);
            EXPECT_EQ(font->bold(), c.drawnBold);
            EXPECT_EQ(font->italic(), c.italic);
        }
    }
}

TEST(TextLayout, EachThreadLaysOutAndKeepsItsOwn) {
    // Qt needs its application object before fonts are used, and it has to be created here, before
    // any worker starts.
    EnsureGuiApplication();
    const std::vector<Case> cases = Cases();
    // One slot per thread, and the vector is not resized while they run, so each thread writes its
    // own string without a lock. The test reads them only after all threads have ended.
    std::vector<std::string> failures(4);
    auto work = [&](std::size_t t) {
        if (KeptLayoutsOfThisThread().count != 0) failures[t] = "a new thread found layouts kept";
        // Stops after the first round with a difference. The store is filled in round 0, and later
        // rounds compare what it serves while the other threads do the same work.
        for (int round = 0; round < 20 && failures[t].empty(); ++round)
            for (const Case& c : cases) {
                const QFont font = FontOf(c);
                const std::string d = Difference(LayOutText(c.text, font, StyleOf(c), c.width),
                                                 LayOutTextAfresh(c.text, font, StyleOf(c), c.width));
                if (!d.empty()) failures[t] = std::string(c.what) + ": " + d;
            }
    };
    // Threads of both kinds end with layouts kept, which they let go of before Qt's own fonts.
    std::vector<std::thread> threads;
    // Starts threads 0 to 2. The last slot, 3, goes to the QThread, so both kinds of thread are
    // covered.
    for (std::size_t t = 0; t + 1 < failures.size(); ++t) threads.emplace_back(work, t);
    std::unique_ptr<QThread> qt(QThread::create(work, failures.size() - 1));
    qt->start();
    // A std::thread must be joined before it is destroyed, or the program terminates. The workers
    // also refer to the cases and the failure slots on this stack.
    for (std::thread& t : threads) t.join();
    ASSERT_TRUE(qt->wait(QDeadlineTimer(60000)));
    for (std::size_t t = 0; t < failures.size(); ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
}

}  // namespace
