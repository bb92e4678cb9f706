/*
 * Reads and writes dialog templates as resource-script text and scales dialog units to pixels.
 * Parser splits the text into tokens and evaluates numbers, styles and texts; ParseOne() builds a
 * DialogTemplate from them. AddDialogTemplates() parses a script and stores each template under
 * its id as the text ToText() writes, which FindDialogTemplate() later parses again. ToText() and
 * ParseOne() must therefore be changed together. Errors travel as exceptions inside and reach the
 * caller as false or nullopt, with a message if one was asked for.
 */
#include "platform/ui/DialogTemplate.h"

#include <QFont>
#include <QFontMetrics>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "platform/ui/CFont.h"
#include "platform/ui/UiConstants.h"
#include "platform/ui/detail/FontMetrics.h"

namespace platform::ui {
namespace {

// The names a script can use without defining them. Term() converts a name to upper case before it
// looks here, so a key with a small letter would not be found. The map is built on first use and
// does not change afterwards.
const std::map<std::string, long long>& Names() {
    static const std::map<std::string, long long> names{
        // ids
        {"IDOK", IDOK},
        {"IDCANCEL", IDCANCEL},
        {"IDABORT", IDABORT},
        {"IDRETRY", IDRETRY},
        {"IDIGNORE", IDIGNORE},
        {"IDYES", IDYES},
        {"IDNO", IDNO},
        {"IDCLOSE", IDCLOSE},
        {"IDHELP", IDHELP},
        {"IDC_STATIC", -1},
        // window styles
        {"WS_OVERLAPPED", WS_OVERLAPPED},
        {"WS_POPUP", WS_POPUP},
        {"WS_CHILD", WS_CHILD},
        {"WS_MINIMIZE", WS_MINIMIZE},
        {"WS_VISIBLE", WS_VISIBLE},
        {"WS_DISABLED", WS_DISABLED},
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
        {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
        {"WS_MAXIMIZE", WS_MAXIMIZE},
        {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER},
        {"WS_DLGFRAME", WS_DLGFRAME},
        {"WS_VSCROLL", WS_VSCROLL},
        {"WS_HSCROLL", WS_HSCROLL},
        {"WS_SYSMENU", WS_SYSMENU},
        {"WS_THICKFRAME", WS_THICKFRAME},
        {"WS_GROUP", WS_GROUP},
        {"WS_TABSTOP", WS_TABSTOP},
        {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
        {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
        {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW},
        {"WS_POPUPWINDOW", WS_POPUPWINDOW},
        {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
        {"WS_EX_TOPMOST", WS_EX_TOPMOST},
        {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
        {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
        {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
        {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
        // dialog styles
        {"DS_ABSALIGN", DS_ABSALIGN},
        {"DS_SYSMODAL", DS_SYSMODAL},
        {"DS_3DLOOK", DS_3DLOOK},
        {"DS_FIXEDSYS", DS_FIXEDSYS},
        {"DS_SETFONT", DS_SETFONT},
        {"DS_MODALFRAME", DS_MODALFRAME},
        {"DS_CONTROL", DS_CONTROL},
        {"DS_CENTER", DS_CENTER},
        {"DS_SHELLFONT", DS_SHELLFONT},
        // edits
        {"ES_LEFT", ES_LEFT},
        {"ES_CENTER", ES_CENTER},
        {"ES_RIGHT", ES_RIGHT},
        {"ES_MULTILINE", ES_MULTILINE},
        {"ES_UPPERCASE", ES_UPPERCASE},
        {"ES_LOWERCASE", ES_LOWERCASE},
        {"ES_PASSWORD", ES_PASSWORD},
        {"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
        {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
        {"ES_NOHIDESEL", ES_NOHIDESEL},
        {"ES_READONLY", ES_READONLY},
        {"ES_WANTRETURN", ES_WANTRETURN},
        {"ES_NUMBER", ES_NUMBER},
        // buttons
        {"BS_PUSHBUTTON", BS_PUSHBUTTON},
        {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
        {"BS_CHECKBOX", BS_CHECKBOX},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
        {"BS_RADIOBUTTON", BS_RADIOBUTTON},
        {"BS_3STATE", BS_3STATE},
        {"BS_AUTO3STATE", BS_AUTO3STATE},
        {"BS_GROUPBOX", BS_GROUPBOX},
        {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
        {"BS_OWNERDRAW", BS_OWNERDRAW},
        {"BS_LEFTTEXT", BS_LEFTTEXT},
        {"BS_ICON", BS_ICON},
        {"BS_BITMAP", BS_BITMAP},
        {"BS_LEFT", BS_LEFT},
        {"BS_RIGHT", BS_RIGHT},
        {"BS_CENTER", BS_CENTER},
        {"BS_TOP", BS_TOP},
        {"BS_BOTTOM", BS_BOTTOM},
        {"BS_VCENTER", BS_VCENTER},
        {"BS_PUSHLIKE", BS_PUSHLIKE},
        {"BS_MULTILINE", BS_MULTILINE},
        {"BS_NOTIFY", BS_NOTIFY},
        {"BS_FLAT", BS_FLAT},
        // statics
        {"SS_LEFT", SS_LEFT},
        {"SS_CENTER", SS_CENTER},
        {"SS_RIGHT", SS_RIGHT},
        {"SS_ICON", SS_ICON},
        {"SS_BLACKRECT", SS_BLACKRECT},
        {"SS_GRAYRECT", SS_GRAYRECT},
        {"SS_WHITERECT", SS_WHITERECT},
        {"SS_BLACKFRAME", SS_BLACKFRAME},
        {"SS_GRAYFRAME", SS_GRAYFRAME},
        {"SS_WHITEFRAME", SS_WHITEFRAME},
        {"SS_SIMPLE", SS_SIMPLE},
        {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
        {"SS_OWNERDRAW", SS_OWNERDRAW},
        {"SS_BITMAP", SS_BITMAP},
        {"SS_ETCHEDHORZ", SS_ETCHEDHORZ},
        {"SS_ETCHEDVERT", SS_ETCHEDVERT},
        {"SS_ETCHEDFRAME", SS_ETCHEDFRAME},
        {"SS_NOPREFIX", SS_NOPREFIX},
        {"SS_NOTIFY", SS_NOTIFY},
        {"SS_CENTERIMAGE", SS_CENTERIMAGE},
        {"SS_RIGHTJUST", SS_RIGHTJUST},
        {"SS_SUNKEN", SS_SUNKEN},
        {"SS_ENDELLIPSIS", SS_ENDELLIPSIS},
        // combo and list boxes, scroll bars
        {"CBS_SIMPLE", CBS_SIMPLE},
        {"CBS_DROPDOWN", CBS_DROPDOWN},
        {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
        {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED},
        {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
        {"CBS_SORT", CBS_SORT},
        {"CBS_HASSTRINGS", CBS_HASSTRINGS},
        {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT},
        {"CBS_UPPERCASE", CBS_UPPERCASE},
        {"LBS_NOTIFY", LBS_NOTIFY},
        {"LBS_SORT", LBS_SORT},
        {"LBS_NOREDRAW", LBS_NOREDRAW},
        {"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
        {"LBS_USETABSTOPS", LBS_USETABSTOPS},
        {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT},
        {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL},
        {"LBS_NOSEL", LBS_NOSEL},
        {"LBS_STANDARD", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER},
        {"SBS_HORZ", SBS_HORZ},
        {"SBS_VERT", SBS_VERT},
        // common controls
        {"TBS_AUTOTICKS", TBS_AUTOTICKS},
        {"TBS_VERT", TBS_VERT},
        {"TBS_HORZ", TBS_HORZ},
        {"TBS_TOP", TBS_TOP},
        {"TBS_BOTTOM", TBS_BOTTOM},
        {"TBS_LEFT", TBS_LEFT},
        {"TBS_RIGHT", TBS_RIGHT},
        {"TBS_BOTH", TBS_BOTH},
        {"TBS_NOTICKS", TBS_NOTICKS},
        {"UDS_WRAP", UDS_WRAP},
        {"UDS_SETBUDDYINT", UDS_SETBUDDYINT},
        {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
        {"UDS_ALIGNLEFT", UDS_ALIGNLEFT},
        {"UDS_AUTOBUDDY", UDS_AUTOBUDDY},
        {"UDS_ARROWKEYS", UDS_ARROWKEYS},
        {"UDS_HORZ", UDS_HORZ},
        {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS},
        {"PBS_SMOOTH", PBS_SMOOTH},
        {"PBS_VERTICAL", PBS_VERTICAL},
        {"LVS_ICON", LVS_ICON},
        {"LVS_REPORT", LVS_REPORT},
        {"LVS_SMALLICON", LVS_SMALLICON},
        {"LVS_LIST", LVS_LIST},
        {"LVS_SINGLESEL", LVS_SINGLESEL},
        {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
        {"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER},
        {"LVS_NOSORTHEADER", LVS_NOSORTHEADER},
    };
    return names;
}

// Default styles of the statement forms.
struct Form {
    const char* keyword;
    const char16_t* className;
    DWORD style;
    // Whether a text comes before the id: LTEXT has one, EDITTEXT starts with the id. A wrong flag
    // would make ParseOne() take the id for the text or the other way round.
    bool hasText;
};

// Only what differs by keyword stands here; ParseOne() adds WS_CHILD | WS_VISIBLE and then the
// statement's own style. Keywords must be in upper case, as they are compared with a converted
// token. CONTROL is not listed because it names its class and style itself.
constexpr Form kForms[] = {
    {"LTEXT", u"STATIC", SS_LEFT | WS_GROUP, true},
    {"CTEXT", u"STATIC", SS_CENTER | WS_GROUP, true},
    {"RTEXT", u"STATIC", SS_RIGHT | WS_GROUP, true},
    {"ICON", u"STATIC", SS_ICON, true},
    {"PUSHBUTTON", u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"PUSHBOX", u"BUTTON", BS_PUSHBOX | WS_TABSTOP, true},
    {"CHECKBOX", u"BUTTON", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"STATE3", u"BUTTON", BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", u"BUTTON", BS_AUTO3STATE | WS_TABSTOP, true},
    {"RADIOBUTTON", u"BUTTON", BS_RADIOBUTTON, true},
    {"AUTORADIOBUTTON", u"BUTTON", BS_AUTORADIOBUTTON, true},
    {"GROUPBOX", u"BUTTON", BS_GROUPBOX, true},
    {"EDITTEXT", u"EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", u"COMBOBOX", CBS_SIMPLE | WS_TABSTOP, false},
    {"LISTBOX", u"LISTBOX", LBS_NOTIFY | WS_BORDER, false},
    {"SCROLLBAR", u"SCROLLBAR", SBS_HORZ, false},
};

// The value counts only for Number. The text of a Number lacks the 0x prefix and serves error
// messages; at End it is empty.
struct Token {
    enum Kind { End, Number, String, Name, Punct } kind = End;
    std::string text;
    long long value = 0;
};

// What a template's numbers may nest and hold: a damaged file must not exhaust the stack or
// overflow the arithmetic.
constexpr int kMaxNesting = 64;
// The limit holds for one literal, not for a sum. A negative number is a minus sign followed by a
// literal, so the limit does not stand in its way.
constexpr unsigned long long kMaxLiteral = 0xFFFFFFFFull;

// Works with one token of look-ahead: m_tok is the first token not yet used and m_pos is already
// behind it. Methods look with Peek(), IsName() or IsPunct() and move on with Take(), Accept() or
// Expect(). The text is only viewed, so the caller's characters must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view s) : m_s(s) { Next(); }
    // A parser of one "#define" line, sharing the names defined so far.
    Parser(std::string_view s, std::map<std::string, long long>& names) : defines(names), m_s(s) { Next(); }
    // A copied reference member would go on pointing at the map of the parser it was copied from,
    // so copying is ruled out.
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    const Token& Peek() const { return m_tok; }
    // At the end of the text Next() produces End again, so further calls keep returning End.
    Token Take() {
        Token t = m_tok;
        Next();
        return t;
    }
    // The argument must be in upper case: only the token is converted, which lets keywords match
    // in whatever case the script has.
    bool IsName(const char* n) const { return m_tok.kind == Token::Name && Upper(m_tok.text) == n; }
    bool IsPunct(char c) const { return m_tok.kind == Token::Punct && m_tok.text[0] == c; }
    void Expect(char c) {
        if (!IsPunct(c)) Fail(std::string("expected '") + c + "'");
        Next();
    }
    bool Accept(char c) {
        if (!IsPunct(c)) return false;
        Next();
        return true;
    }
    // Ends the whole parse. Parse() and AddDialogTemplates() catch the exception and hand its text
    // to their caller.
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error("line " + std::to_string(m_line) + ": " + why + " near '" + m_tok.text + "'");
    }

    // A number: a literal, a named constant, a sum or difference of them.
    long long Number() {
        // Sums wrap as the resource compiler's 32-bit arithmetic does, never overflowing here.
        unsigned long long v = static_cast<unsigned long long>(Term());
        // Works from left to right: 10 - 3 + 2 gives 9. A result below zero wraps in the unsigned
        // type and the cast on return brings the sign back, so 5 - 7 gives -2.
        for (;;) {
            if (Accept('+'))
                v += static_cast<unsigned long long>(Term());
            else if (Accept('-'))
                v -= static_cast<unsigned long long>(Term());
            else
                return static_cast<long long>(v);
        }
    }

    // A style: terms joined by '|', each possibly "NOT x" (taken away).
    std::pair<DWORD, DWORD> Style() {
        // Added and removed bits are returned apart because only the caller knows the defaults
        // that NOT acts on. WS_BORDER | NOT WS_TABSTOP gives {WS_BORDER, WS_TABSTOP}.
        DWORD add = 0, remove = 0;
        do {
            if (IsName("NOT")) {
                Next();
                remove |= static_cast<DWORD>(Term());
            } else {
                add |= static_cast<DWORD>(Term());
            }
        } while (Accept('|'));
        return {add, remove};
    }

    CString Text() {
        if (m_tok.kind == Token::String) return CString::FromUtf8(Take().text);
        // A number or a named constant becomes its decimal digits, so an ICON statement with 101
        // gets the text "101". The minus sign needs its own test because it arrives as Punct, not
        // as part of a Number.
        if (m_tok.kind == Token::Number || m_tok.kind == Token::Name || IsPunct('-')) {
            CString s;
            s.Format(u"%lld", Number());
            return s;
        }
        Fail("expected a text");
    }

private:
    std::map<std::string, long long> m_ownDefines;

public:
    // Refers to the parser's own map unless the constructor was given another. Since the parser of
    // a #define line shares it, a value can build on earlier names: after A is 5, defining B as A
    // + 1 makes B 6.
    std::map<std::string, long long>& defines = m_ownDefines;
    int m_line = 1;

private:
    static std::string Upper(std::string s) {
        // The cast is needed because toupper() is undefined for a negative char, which a UTF-8
        // byte can be.
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }

    // Counts the Term() calls that are open at the same time; the destructor takes one off as each
    // returns. A literal inside 63 pairs of parentheses makes 64 open calls and passes, one more
    // pair fails.
    struct Nested {
        explicit Nested(Parser& p) : parser(p) {
            if (++parser.m_depth > kMaxNesting) parser.Fail("nested too deeply");
        }
        ~Nested() { --parser.m_depth; }
        Parser& parser;
    };

    long long Term() {
        const Nested nested(*this);
        if (Accept('(')) {
            const long long v = Number();
            Expect(')');
            return v;
        }
        // A sign applies to the next term only, so -2 + 5 is 3. The negation is done unsigned
        // because negating the smallest long long would overflow.
        if (Accept('-')) return static_cast<long long>(0ull - static_cast<unsigned long long>(Term()));
        if (Accept('~')) return ~Term();
        if (m_tok.kind == Token::Number) return Take().value;
        if (m_tok.kind == Token::Name) {
            const std::string name = Take().text;
            // The script's names come first and must match in exact case, so a #define can replace
            // a built-in name. Built-in names match in either case: ws_child finds WS_CHILD.
            if (auto it = defines.find(name); it != defines.end()) return it->second;
            const auto& names = Names();
            if (auto it = names.find(Upper(name)); it != names.end()) return it->second;
            Fail("unknown name " + name);
        }
        Fail("expected a number");
    }

    // Moves past blanks, comments and directives in whatever order they follow each other, and
    // starts again after each. It keeps m_pos within the size of the text, which substr()
    // requires: a start beyond the end throws.
    void SkipBlank() {
        for (;;) {
            while (m_pos < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_pos]))) {
                if (m_s[m_pos] == '\n') ++m_line;
                ++m_pos;
            }
            if (m_s.substr(m_pos, 2) == "//") {
                while (m_pos < m_s.size() && m_s[m_pos] != '\n') ++m_pos;
            } else if (m_s.substr(m_pos, 2) == "/*") {
                const auto end = m_s.find("*/", m_pos + 2);
                m_pos = end == std::string_view::npos ? m_s.size() : end + 2;
            } else if (m_pos < m_s.size() && m_s[m_pos] == '#') {
                // "#define NAME value"; other directives are skipped.
                const auto end = m_s.find('\n', m_pos);
                std::string line(
                    m_s.substr(m_pos, end == std::string_view::npos ? std::string_view::npos : end - m_pos));
                // Stops on the newline, not behind it, so that the blank loop above counts the
                // line.
                m_pos = end == std::string_view::npos ? m_s.size() : end;
                if (line.rfind("#define", 0) == 0) {
                    std::string rest = line.substr(7);
                    // The line must outlive this parser, which only views it. Reading it as tokens
                    // also drops a comment after the value: "IDC_NAME 1001 // edit" yields the
                    // name, 1001 and End.
                    Parser p(rest, defines);
                    if (p.Peek().kind == Token::Name) {
                        const std::string name = p.Take().text;
                        // A name without a value is not stored, so using it as a number fails as
                        // unknown. Defining a name again replaces its value.
                        if (p.Peek().kind != Token::End) defines[name] = p.Number();
                    }
                }
            } else {
                return;
            }
        }
    }

    void Next() {
        SkipBlank();
        // Cleared first, so that at the end of the text the default kind, End, is what remains.
        m_tok = Token{};
        if (m_pos >= m_s.size()) return;
        const char c = m_s[m_pos];
        if (c == '"') {
            std::string text;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_s.size()) Fail("unterminated text");
                const char d = m_s[m_pos++];
                if (d == '"') {
                    // A doubled quote stands for one quote and does not end the text: "a""b" is
                    // read as a"b.
                    if (m_pos < m_s.size() && m_s[m_pos] == '"') {
                        text += '"';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                // The character after a backslash is taken along with it, so an escaped quote does
                // not end the text. Besides n, r and t a character stands for itself, which turns
                // two backslashes into one.
                if (d == '\\' && m_pos < m_s.size()) {
                    const char e = m_s[m_pos++];
                    text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
                    continue;
                }
                if (d == '\n') ++m_line;
                text += d;
            }
            m_tok = Token{Token::String, text, 0};
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t start = m_pos;
            int base = 10;
            // The prefix is stepped over because from_chars() does not accept it. If no digit
            // follows, the range is empty and from_chars() reports an error.
            if (m_s.substr(m_pos, 2) == "0x" || m_s.substr(m_pos, 2) == "0X") {
                base = 16;
                m_pos += 2;
                start = m_pos;
            }
            while (m_pos < m_s.size() && std::isxdigit(static_cast<unsigned char>(m_s[m_pos]))) ++m_pos;
            unsigned long long v = 0;
            const auto r = std::from_chars(m_s.data() + start, m_s.data() + m_pos, v, base);
            // The two tests cover different sizes: from_chars() fails on what does not fit 64
            // bits, the limit catches what does not fit 32, such as 0x100000000.
            if (r.ec != std::errc() || v > kMaxLiteral) Fail("bad number");
            // Suffixes are accepted without effect: 0x80L is 128.
            while (m_pos < m_s.size() &&
                   (m_s[m_pos] == 'L' || m_s[m_pos] == 'l' || m_s[m_pos] == 'U' || m_s[m_pos] == 'u'))
                ++m_pos;
            m_tok = Token{Token::Number, std::string(m_s.substr(start, m_pos - start)), static_cast<long long>(v)};
            return;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const std::size_t start = m_pos;
            while (m_pos < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[m_pos])) || m_s[m_pos] == '_'))
                ++m_pos;
            m_tok = Token{Token::Name, std::string(m_s.substr(start, m_pos - start)), 0};
            return;
        }
        // Anything else becomes a token of one character. If it has no place there, the method
        // that meets it reports the error.
        m_tok = Token{Token::Punct, std::string(1, c), 0};
        ++m_pos;
    }

    std::string_view m_s;
    std::size_t m_pos = 0;
    Token m_tok;
    int m_depth = 0;
};

// Reads one template from DIALOG to END and leaves p at the token behind it, where
// AddDialogTemplates() goes on with the next id. The id in front of the keyword must already have
// been read by the caller.
DialogTemplate ParseOne(Parser& p) {
    DialogTemplate t;
    if (!p.IsName("DIALOG") && !p.IsName("DIALOGEX")) p.Fail("expected DIALOG or DIALOGEX");
    p.Take();
    t.x = static_cast<int>(p.Number());
    p.Expect(',');
    t.y = static_cast<int>(p.Number());
    p.Expect(',');
    t.cx = static_cast<int>(p.Number());
    p.Expect(',');
    t.cy = static_cast<int>(p.Number());
    if (p.Accept(',')) p.Number();  // help id
    bool styled = false;
    // The optional statements can come in any order and more than once; the first token that
    // starts none of them ends the loop.
    for (;;) {
        if (p.IsName("STYLE")) {
            p.Take();
            t.style = p.Style().first;
            styled = true;
        } else if (p.IsName("EXSTYLE")) {
            p.Take();
            t.exStyle = p.Style().first;
        } else if (p.IsName("CAPTION")) {
            p.Take();
            t.caption = p.Text();
            t.style |= WS_CAPTION;
        } else if (p.IsName("FONT")) {
            p.Take();
            t.pointSize = static_cast<int>(p.Number());
            p.Expect(',');
            t.face = p.Text();
            // Weight, italic and the last number can be left out from the right, and fields not
            // given keep their initial values. The last number is read only to get past it.
            if (p.Accept(',')) {
                t.weight = static_cast<int>(p.Number());
                if (p.Accept(',')) {
                    t.italic = p.Number() != 0;
                    if (p.Accept(',')) p.Number();
                }
            }
        } else if (p.IsName("MENU") || p.IsName("CLASS")) {
            p.Take();
            // Read to reach the next statement; the value is not kept.
            p.Text();
        } else if (p.IsName("LANGUAGE")) {
            p.Take();
            p.Number();
            p.Expect(',');
            p.Number();
        } else {
            break;
        }
    }
    // Decided after the loop because STYLE may come last. The bits are added, not assigned, so
    // that the WS_CAPTION of a CAPTION statement stays.
    if (!styled) t.style |= WS_POPUP | WS_BORDER | WS_SYSMENU;
    if (!p.IsName("BEGIN") && !p.IsPunct('{')) p.Fail("expected BEGIN");
    p.Take();
    for (;;) {
        if (p.IsName("END") || p.IsPunct('}')) {
            p.Take();
            break;
        }
        if (p.Peek().kind != Token::Name) p.Fail("expected a control statement");
        const std::string keyword = [&] {
            std::string k = p.Take().text;
            for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return k;
        }();
        DialogItem item;
        // The two forms differ in order. CONTROL has text, id, class and style before the
        // position, with an optional extended style at the end; the other statements put both
        // styles after the size.
        if (keyword == "CONTROL") {
            item.text = p.Text();
            p.Expect(',');
            item.id = static_cast<int>(p.Number());
            p.Expect(',');
            if (p.Peek().kind == Token::String)
                item.className = CString::FromUtf8(p.Take().text);
            else if (p.Peek().kind == Token::Name)
                item.className = CString::FromUtf8(p.Take().text);
            else
                p.Fail("expected a class");
            p.Expect(',');
            const auto [add, remove] = p.Style();
            // Removal comes last, so NOT WS_VISIBLE wins over the WS_VISIBLE added here. ToText()
            // relies on that for hidden controls.
            item.style = ((add | WS_CHILD | WS_VISIBLE) & ~remove);
            p.Expect(',');
        } else {
            const Form* form = nullptr;
            for (const Form& f : kForms)
                if (keyword == f.keyword) form = &f;
            if (!form) p.Fail("unknown statement " + keyword);
            item.className = form->className;
            if (form->hasText) {
                item.text = p.Text();
                p.Expect(',');
            }
            item.id = static_cast<int>(p.Number());
            p.Expect(',');
            item.style = form->style | WS_CHILD | WS_VISIBLE;
        }
        item.x = static_cast<int>(p.Number());
        p.Expect(',');
        item.y = static_cast<int>(p.Number());
        const bool icon = keyword == "ICON";
        // Only ICON may leave out its size. The comma is merely looked at here, so Expect() still
        // finds it. An ICON with a style must give the size too, as the values are told apart by
        // position alone.
        if (!icon || p.IsPunct(',')) {
            p.Expect(',');
            item.cx = static_cast<int>(p.Number());
            p.Expect(',');
            item.cy = static_cast<int>(p.Number());
        }
        if (keyword == "CONTROL") {
            if (p.Accept(',')) item.exStyle = p.Style().first;
        } else if (p.Accept(',')) {
            const auto [add, remove] = p.Style();
            // The defaults from kForms come first, then the added bits, then the removal: an
            // EDITTEXT with NOT WS_BORDER loses its border and keeps WS_TABSTOP.
            item.style = (item.style | add) & ~remove;
            if (p.Accept(',')) item.exStyle = p.Style().first;
        }
        t.items.push_back(std::move(item));
    }
    return t;
}

// The reverse of the text branch in Next(): a character with a meaning there is written so that it
// reads back as itself. A new escape has to be added in both places. Other bytes, UTF-8 included,
// pass unchanged.
std::string Quote(const CString& s) {
    std::string out = "\"";
    for (char c : s.ToUtf8()) {
        if (c == '"')
            out += "\"\"";
        else if (c == '\\')  // read as an escape: a bare one was lost ("C:\Data" came back "C:Data")
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

std::string Hex(DWORD v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(v));
    return buffer;
}

}  // namespace

std::optional<DialogTemplate> DialogTemplate::Parse(std::string_view text, std::string* error) {
    try {
        Parser p(text);
        // Dropped without being evaluated, so a name that is not defined is accepted here. Text
        // written by ToText() starts with DIALOGEX and has no such token.
        if (p.Peek().kind == Token::Number ||
            (p.Peek().kind == Token::Name && !p.IsName("DIALOG") && !p.IsName("DIALOGEX")))
            p.Take();  // the template's number
        DialogTemplate t = ParseOne(p);
        // Exactly one template is allowed; a script with several goes through
        // AddDialogTemplates().
        if (p.Peek().kind != Token::End) p.Fail("text after the template");
        return t;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Every control is written as a CONTROL statement, whatever keyword it was read from. Names have
// become numbers by now, so the stored text needs no #define.
std::string DialogTemplate::ToText() const {
    std::string s = "DIALOGEX " + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(cx) + ", " +
                    std::to_string(cy) + "\n";
    // CAPTION adds WS_CAPTION and STYLE replaces the style: in this order the style reads back
    // as it is, with or without a caption bar.
    if (!caption.IsEmpty()) s += "CAPTION " + Quote(caption) + "\n";
    s += "STYLE " + Hex(style) + "\n";
    if (exStyle) s += "EXSTYLE " + Hex(exStyle) + "\n";
    s += "FONT " + std::to_string(pointSize) + ", " + Quote(face) + ", " + std::to_string(weight) + ", " +
         std::to_string(italic ? 1 : 0) + "\n";
    s += "BEGIN\n";
    for (const DialogItem& i : items) {
        // CONTROL adds WS_CHILD | WS_VISIBLE: a hidden control says so.
        const std::string visible = (i.style & WS_VISIBLE) ? "" : " | NOT WS_VISIBLE";
        // The two bits that reading adds are left out: a style of 0x50010000 is written as
        // 0x00010000 and gets WS_CHILD | WS_VISIBLE back in ParseOne().
        s += "    CONTROL " + Quote(i.text) + ", " + std::to_string(i.id) + ", " + Quote(i.className) + ", " +
             Hex(i.style & ~(WS_CHILD | WS_VISIBLE)) + visible + ", " + std::to_string(i.x) + ", " +
             std::to_string(i.y) + ", " + std::to_string(i.cx) + ", " + std::to_string(i.cy) +
             (i.exStyle ? ", " + Hex(i.exStyle) : "") + "\n";
    }
    s += "END\n";
    return s;
}

// No terminating zero is stored, so a reader must go by the size, as FindDialogTemplate() does.
std::vector<BYTE> DialogTemplate::ToBytes() const {
    const std::string text = ToText();
    return std::vector<BYTE>(text.begin(), text.end());
}

const DialogItem* DialogTemplate::Find(int id) const {
    for (const DialogItem& i : items)
        if (static_cast<WORD>(i.id) == static_cast<WORD>(id)) return &i;
    return nullptr;
}

bool AddDialogTemplates(ResourceTable& table, std::string_view script, std::string* error) {
    // Templates are collected here and stored after the whole script has been read: an error in
    // the third one leaves the table without the first two as well. A single parser reads them
    // all, so a #define also holds for later templates.
    std::vector<std::pair<UINT, DialogTemplate>> found;
    try {
        Parser p(script);
        while (p.Peek().kind != Token::End) {
            const long long id = p.Number();
            found.emplace_back(static_cast<UINT>(id), ParseOne(p));
        }
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    for (const auto& [id, t] : found) table.AddData(ResourceType::Dialog, id, t.ToBytes());
    return true;
}

std::optional<DialogTemplate> FindDialogTemplate(UINT id, const ResourceModule* module) {
    const auto parse = [id](const ResourceModule* m) -> std::optional<DialogTemplate> {
        const std::vector<BYTE>* bytes = m->FindData(ResourceType::Dialog, id);
        if (!bytes) return std::nullopt;
        std::string error;
        auto t = DialogTemplate::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                       &error);
        // A damaged template is reported, while a missing one is passed over in silence above.
        // Both return nullopt, which lets the loop below try the next module.
        if (!t) std::fprintf(stderr, "dialog template %u of %s is damaged (%s)\n", id, m->Name(), error.c_str());
        return t;
    };
    // A given module is searched alone, without falling back on the chain. Otherwise the first
    // module in chain order whose template can be parsed supplies it.
    if (module) return parse(module);
    // A translation whose template is damaged leaves the dialog as the program has it, rather
    // than not showing it at all.
    for (const ResourceModule* m : ResourceChain::Instance().Modules())
        if (auto t = parse(m)) return t;
    return std::nullopt;
}

CSize DialogBaseUnits(const CString& face, int pointSize, int weight, bool italic) {
    static std::mutex m;
    static std::map<std::tuple<std::u16string, int, int, bool>, CSize> known;
    // Held while the font is measured too, so two threads cannot change the map at once and a font
    // is measured only the first time it is asked for.
    std::lock_guard g(m);
    const auto key = std::make_tuple(face.str(), pointSize, weight, italic);
    if (auto it = known.find(key); it != known.end()) return it->second;
    // Converts points to pixels at 96 dpi: 8 points are 10.67 and round to 11. In a LOGFONT the
    // minus sign asks for the height of the characters, not of the cell.
    LOGFONT lf = MakeLogFont(face.GetString(), -MulDiv(pointSize, 96, 72), weight);
    lf.lfItalic = italic ? 1 : 0;
    const QFont font = ToQFont(lf);
    const QFontMetrics fm(font);
    // The platform's average: the width of the 52 letters, halved twice with rounding.
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // An alphabet 312 pixels wide gives (12 + 1) / 2 = 6, one of 338 gives (13 + 1) / 2 = 7.
    const CSize units((letters / 26 + 1) / 2, detail::MetricsOf(font).height);
    known[key] = units;
    return units;
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// With a base of 6 x 13, a left of 7 is 10.5 and becomes 11, a top of 14 is 22.75 and becomes 23.
// Edges are scaled, not widths, so controls that share an edge in units share it in pixels.
CRect DialogUnitsToPixels(const CRect& r, CSize base) {
    return CRect(MulDiv(r.left, base.cx, 4), MulDiv(r.top, base.cy, 8), MulDiv(r.right, base.cx, 4),
                 MulDiv(r.bottom, base.cy, 8));
}

}  // namespace platform::ui
